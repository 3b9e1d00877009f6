#pragma once
// The accounts of the charts SKR03 and SKR04 that the register posts to, per
// AVEÜR group and purpose, read from a table the user may edit
// (data/kontenrahmen.tsv, shipped inside the program).

#include "register/export/posting.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct AccountEntry {
    int chart = 3;                   // 3 or 4
    std::optional<AssetGroup> group; // none: every group
    AccountPurpose purpose = AccountPurpose::Depreciation;
    std::string account; // digits
    std::string label;
    bool checked = false;
    std::string source;
};

// A line of the table that could not be read, with its number (from 1).
struct AccountMapProblem {
    int line = 0;
    std::string reason; // German
};

struct AccountMap {
    std::vector<AccountEntry> entries;
    std::vector<AccountMapProblem> problems;

    // The entry for the group itself, else the one for every group.
    const AccountEntry* find(int chart, AccountRef account) const;
};

// The table's text is bounded: larger texts are refused whole.
constexpr size_t kMaxAccountMapBytes = 256 * 1024;

// Reads the table; each malformed line is named in `problems` and skipped.
// A second line for the same chart, group and purpose is a problem too.
AccountMap ParseAccountMap(std::string_view text);

// The table shipped inside the program.
extern const std::string_view kShippedAccountMapText;

// The user's copy "kontenrahmen.tsv" in `userDataDir` (ending in '/') when it
// is a readable regular file, else the shipped table. `fromUser` tells which.
AccountMap LoadAccountMap(const std::string& userDataDir, bool* fromUser = nullptr);

// The same for the user's data directory $XDG_DATA_HOME/norvalo/.
AccountMap LoadAccountMap();
