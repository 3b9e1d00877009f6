#pragma once

#include "register/asset.h"

#include <optional>
#include <string>

// What the user asks for when an asset is entered: `Default` is ordinary
// depreciation, or the pool for an item of the pool's band in a pool year.
enum class RequestedKind { Default, Ordinary, LowValue, Pool, OneYear, Electric };

// The year's choice of the pool (§ 6 Abs. 2a EStG), as the register keeps it.
enum class PoolChoice {
    Open,     // nothing chosen yet for that year
    Chosen,   // "ja"
    Declined, // "nein"
};

// The inputs of a new asset, as typed.
struct AssetRequest {
    std::string inventory; // may be empty: the store generates one
    std::string name;
    std::string tableNumber;         // may be empty
    std::optional<AssetGroup> group; // else from the table number
    RegisterDay acquired = 0;        // yyyymmdd
    Cents amount = 0;                // net, or gross with `gross`
    bool gross = false;
    std::optional<int> vatPercentHundredths; // else the general rate of the date
    int years = 0;                           // useful life, for ordinary depreciation
    RequestedKind kind = RequestedKind::Default;
    bool straightLine = false; // "--linear"
    bool memo = false;
    bool software = false;
    bool immovable = false; // buildings, land: refused
    std::optional<Takeover> takeover;
    std::string supplier;
    std::string document;
    std::string note;
};
