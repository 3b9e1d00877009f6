#pragma once

#include "data/table_locations.h"
#include "recordstore/db_combo_entries.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>

class _TDIB;

// What the main window reads from disk before it is first shown: the asset and
// VAT tables with the entries of the two lists bound to them, and the first
// banner picture.
struct StartupLoad {
    int32_t assetDb = 0;    // 0 when the table cannot be opened or the library is missing
    int32_t assetError = 0; // the library's last error when the asset table did not open
    int32_t vatDb = 0;
    DbComboBinding assetList;           // all asset types by name, the empty entry first
    DbComboBinding vatList;             // the VAT rates, the empty entry first
    std::unique_ptr<_TDIB> firstBanner; // null when the picture is missing or unreadable
};

// Starts the reading on a worker thread, so that it overlaps with building the
// window's controls, which need none of it. Until the result is taken, the
// record-store library must not be called anywhere else: it is not thread-safe.
// Where no thread can be started, the reading happens when the result is taken.
std::future<StartupLoad> StartStartupLoad(const TableLocations& tables,
                                          const std::string& firstBannerPath);
