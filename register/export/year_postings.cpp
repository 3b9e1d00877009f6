#include "register/export/year_postings.h"

#include "register/export/amount_format.h"

namespace {

AccountPurpose AssetAccountOf(AssetKind kind) {
    switch (kind) {
    case AssetKind::LowValue:
        return AccountPurpose::LowValueAsset;
    case AssetKind::Pool:
        return AccountPurpose::PoolAsset;
    default:
        return AccountPurpose::Asset;
    }
}

} // namespace

std::vector<Posting> PostingsOfYear(const std::vector<AssetYearFigures>& assets,
                                    const std::vector<PoolRelease>& pools,
                                    const YearPostingOptions& options) {
    std::vector<Posting> postings;
    const RegisterDay yearEnd = MakeRegisterDay(options.year, 12, 31);
    for (const AssetYearFigures& asset : assets) {
        const AccountRef assetAccount{AssetAccountOf(asset.kind), asset.group};
        const RegisterDay day = asset.disposal.value_or(yearEnd);
        const bool lowValue = asset.kind == AssetKind::LowValue;
        if (asset.depreciation != 0 && (!lowValue || options.lowValueWriteOffs)) {
            const AccountPurpose expense =
                lowValue ? AccountPurpose::LowValueWriteOff : AccountPurpose::Depreciation;
            postings.push_back({day,
                                {expense, asset.group},
                                assetAccount,
                                asset.depreciation,
                                (lowValue ? "GWG " : "AfA ") + asset.name,
                                asset.inventory});
        }
        if (asset.disposal && asset.disposalValue != 0) {
            const AccountPurpose bookValue = asset.proceeds >= asset.disposalValue
                                                 ? AccountPurpose::BookValueGain
                                                 : AccountPurpose::BookValueLoss;
            postings.push_back({day,
                                {bookValue, asset.group},
                                assetAccount,
                                asset.disposalValue,
                                "Restbuchwert Abgang " + asset.name,
                                asset.inventory});
        }
    }
    for (const PoolRelease& pool : pools) {
        if (pool.release == 0)
            continue;
        const std::string year = std::to_string(pool.poolYear);
        postings.push_back({yearEnd,
                            {AccountPurpose::PoolRelease, AssetGroup::OtherMovable},
                            {AccountPurpose::PoolAsset, AssetGroup::OtherMovable},
                            pool.release,
                            "Auflösung Sammelposten " + year,
                            "SP-" + year});
    }
    return postings;
}
