#pragma once
// The postings of one year from the register's year figures: the AfA of every
// asset, the remaining book values of disposals, the releases of the pools and,
// when asked for, the immediate write-offs of low-value assets.

#include "register/export/posting.h"

#include <optional>
#include <string>
#include <vector>

// One asset's figures of the year, as far as postings need them.
struct AssetYearFigures {
    std::string inventory;
    std::string name;
    AssetGroup group = AssetGroup::OtherMovable;
    AssetKind kind = AssetKind::Ordinary;
    Cents depreciation = 0;              // of the year (a low-value asset: its write-off)
    std::optional<RegisterDay> disposal; // day of a disposal in this year
    Cents disposalValue = 0;             // remaining book value at the disposal
    Cents proceeds = 0;                  // net
};

// The release of one year's pool in the year asked for.
struct PoolRelease {
    int poolYear = 0;
    Cents release = 0;
};

struct YearPostingOptions {
    int year = 0;
    bool lowValueWriteOffs = true;
};

// The postings in the order of the assets, then the pools. An asset's AfA is
// dated on its disposal day when it left in the year, else on 31 December;
// amounts of zero give no posting. The remaining book value goes to the gain
// account when the proceeds reach it, else to the loss account.
std::vector<Posting> PostingsOfYear(const std::vector<AssetYearFigures>& assets,
                                    const std::vector<PoolRelease>& pools,
                                    const YearPostingOptions& options);
