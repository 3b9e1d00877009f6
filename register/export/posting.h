#pragma once
// A posting of the year's figures, as the register hands it to the adviser's
// batch and to plain-text books: an amount moved from one account to another
// on a day. Accounts are named by what they are for, so that each output
// resolves them through its own map (account numbers, journal names).

#include "calc/cent_schedule.h"
#include "register/asset.h"

#include <string>

// What an account is for; the asset and depreciation accounts differ per AVEÜR
// group, the others do not.
enum class AccountPurpose {
    Depreciation,     // "afa": AfA of the year (expense)
    LowValueWriteOff, // "gwg": immediate write-off of a low-value asset (expense)
    PoolRelease,      // "sammelposten": release of a pool (expense)
    BookValueLoss,    // "restbuchwert_verlust": remaining book value, sold at a loss
    BookValueGain,    // "restbuchwert_gewinn": remaining book value, sold at a gain
    ProceedsLoss,     // "erloes_verlust": proceeds of a sale at a loss
    ProceedsGain,     // "erloes_gewinn": proceeds of a sale at a gain
    Asset,            // "anlage": the asset account of the group
    LowValueAsset,    // "anlage_gwg": the asset account of low-value assets
    PoolAsset,        // "anlage_sammelposten": the asset account of the pools
};

struct AccountRef {
    AccountPurpose purpose = AccountPurpose::Depreciation;
    AssetGroup group = AssetGroup::OtherMovable;
    friend bool operator==(const AccountRef&, const AccountRef&) = default;
};

struct Posting {
    RegisterDay date = 0;
    AccountRef debit;
    AccountRef credit;
    Cents amount = 0;     // moved from credit to debit; never negative from the register
    std::string text;     // UTF-8
    std::string document; // inventory number or pool name
};

// The word of a purpose or group as the account map file writes it.
const char* AccountPurposeWord(AccountPurpose purpose);
const char* AssetGroupWord(AssetGroup group);

// True when the purpose has one account per AVEÜR group.
bool PurposeDependsOnGroup(AccountPurpose purpose);
