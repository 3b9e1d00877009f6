#include "register/export/posting.h"

const char* AccountPurposeWord(AccountPurpose purpose) {
    switch (purpose) {
    case AccountPurpose::Depreciation:
        return "afa";
    case AccountPurpose::LowValueWriteOff:
        return "gwg";
    case AccountPurpose::PoolRelease:
        return "sammelposten";
    case AccountPurpose::BookValueLoss:
        return "restbuchwert_verlust";
    case AccountPurpose::BookValueGain:
        return "restbuchwert_gewinn";
    case AccountPurpose::ProceedsLoss:
        return "erloes_verlust";
    case AccountPurpose::ProceedsGain:
        return "erloes_gewinn";
    case AccountPurpose::Asset:
        return "anlage";
    case AccountPurpose::LowValueAsset:
        return "anlage_gwg";
    case AccountPurpose::PoolAsset:
        return "anlage_sammelposten";
    }
    return "";
}

const char* AssetGroupWord(AssetGroup group) {
    switch (group) {
    case AssetGroup::Intangible:
        return "immateriell";
    case AssetGroup::Vehicles:
        return "kfz";
    case AssetGroup::Office:
        return "buero";
    case AssetGroup::OtherMovable:
        return "beweglich";
    }
    return "";
}

bool PurposeDependsOnGroup(AccountPurpose purpose) {
    return purpose == AccountPurpose::Depreciation || purpose == AccountPurpose::Asset;
}
