#include "app/startup_load.h"

#include "kalmir/table_fields.h"
#include "media/banner_pictures.h"
#include "media/dib.h"
#include "recordstore/kalmir_dll.h"

namespace {

StartupLoad ReadStartupData(const TableLocations& tables, const std::string& firstBannerPath) {
    StartupLoad load;
    if (g_kalmirDll.m_bLoaded) {
        load.assetDb = g_kalmirDll.KALMIR_OpenDB(tables.assetTable.c_str(), open_flag::kWritable,
                                                 open_flag::kMustExist, open_flag::kReserved,
                                                 open_flag::kReserved, open_flag::kChecked,
                                                 open_flag::kReserved, open_flag::kReserved);
        if (load.assetDb == 0)
            load.assetError = g_kalmirDll.KALMIR_GetLastError();
        load.vatDb = g_kalmirDll.KALMIR_OpenDB(tables.vatTable.c_str(), open_flag::kWritable,
                                               open_flag::kMustExist, open_flag::kReserved,
                                               open_flag::kReserved, open_flag::kChecked,
                                               open_flag::kReserved, open_flag::kReserved);
    }
    load.assetList = ReadDbComboBinding(load.assetDb, asset_field::kName, true, -1, nullptr);
    load.vatList = ReadDbComboBinding(load.vatDb, vat_field::kName, true, -1, nullptr);
    if (HGLOBAL hDIB = ReadBannerPicture(firstBannerPath).hDIB)
        load.firstBanner = std::make_unique<_TDIB>(hDIB);
    return load;
}

} // namespace

std::future<StartupLoad> StartStartupLoad(const TableLocations& tables,
                                          const std::string& firstBannerPath) {
    return std::async(std::launch::async | std::launch::deferred, [tables, firstBannerPath] {
        return ReadStartupData(tables, firstBannerPath);
    });
}
