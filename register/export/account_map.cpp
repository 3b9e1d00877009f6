#include "register/export/account_map.h"

#include "platform/regular_file.h"
#include "platform/user_directories.h"

#include <array>
#include <unistd.h>

namespace {

constexpr std::array kPurposes = {
    AccountPurpose::Depreciation,  AccountPurpose::LowValueWriteOff,
    AccountPurpose::PoolRelease,   AccountPurpose::BookValueLoss,
    AccountPurpose::BookValueGain, AccountPurpose::ProceedsLoss,
    AccountPurpose::ProceedsGain,  AccountPurpose::Asset,
    AccountPurpose::LowValueAsset, AccountPurpose::PoolAsset,
};
constexpr std::array kGroups = {AssetGroup::Intangible, AssetGroup::Vehicles, AssetGroup::Office,
                                AssetGroup::OtherMovable};

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

std::optional<AccountPurpose> PurposeOf(std::string_view word) {
    for (AccountPurpose purpose : kPurposes)
        if (word == AccountPurposeWord(purpose))
            return purpose;
    return std::nullopt;
}

// The error of a line, or an empty text when `entry` was filled.
std::string ReadLine(std::string_view line, AccountEntry& entry) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.size() != 7)
        return "7 Spalten erwartet, " + std::to_string(fields.size()) + " gefunden";
    if (fields[0] == "03" || fields[0] == "04")
        entry.chart = fields[0][1] - '0';
    else
        return "Kontenrahmen muss 03 oder 04 sein";
    if (fields[1] != "*") {
        for (AssetGroup group : kGroups)
            if (fields[1] == AssetGroupWord(group))
                entry.group = group;
        if (!entry.group)
            return "unbekannte Gruppe \"" + std::string(fields[1].substr(0, 40)) + "\"";
    }
    const std::optional<AccountPurpose> purpose = PurposeOf(fields[2]);
    if (!purpose)
        return "unbekannte Buchungsart \"" + std::string(fields[2].substr(0, 40)) + "\"";
    entry.purpose = *purpose;
    if (entry.group && !PurposeDependsOnGroup(entry.purpose))
        return "die Buchungsart gilt für jede Gruppe: Gruppe * erwartet";
    const std::string_view account = fields[3];
    if (account.empty() || account.size() > 8 ||
        account.find_first_not_of("0123456789") != std::string_view::npos)
        return "Konto muss aus 1 bis 8 Ziffern bestehen";
    entry.account = account;
    entry.label = fields[4];
    if (fields[5] != "ja" && fields[5] != "nein")
        return "Geprüft muss ja oder nein sein";
    entry.checked = fields[5] == "ja";
    entry.source = fields[6];
    return {};
}

bool SameKey(const AccountEntry& a, const AccountEntry& b) {
    return a.chart == b.chart && a.group == b.group && a.purpose == b.purpose;
}

} // namespace

const AccountEntry* AccountMap::find(int chart, AccountRef account) const {
    const AccountEntry* forEveryGroup = nullptr;
    for (const AccountEntry& entry : entries) {
        if (entry.chart != chart || entry.purpose != account.purpose)
            continue;
        if (entry.group == account.group)
            return &entry;
        if (!entry.group)
            forEveryGroup = &entry;
    }
    return forEveryGroup;
}

AccountMap ParseAccountMap(std::string_view text) {
    AccountMap map;
    if (text.size() > kMaxAccountMapBytes) {
        map.problems.push_back({0, "Die Kontentabelle ist größer als 256 KiB."});
        return map;
    }
    bool headerSeen = false;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (!headerSeen && line.substr(0, 12) == "Kontenrahmen") {
            headerSeen = true;
            continue;
        }
        AccountEntry entry;
        std::string reason = ReadLine(line, entry);
        if (reason.empty())
            for (const AccountEntry& earlier : map.entries)
                if (SameKey(earlier, entry))
                    reason = "doppelt: dieselbe Buchungsart und Gruppe steht schon weiter oben";
        if (reason.empty())
            map.entries.push_back(std::move(entry));
        else
            map.problems.push_back({number, std::move(reason)});
    }
    return map;
}

AccountMap LoadAccountMap(const std::string& userDataDir, bool* fromUser) {
    const std::string path = userDataDir + "kontenrahmen.tsv";
    const std::optional<std::string> text =
        platform::ReadRegularFile(path.c_str(), kMaxAccountMapBytes);
    if (fromUser)
        *fromUser = text.has_value();
    if (text)
        return ParseAccountMap(*text);
    AccountMap shipped = ParseAccountMap(kShippedAccountMapText);
    // A copy that is there but cannot be read must not pass unnoticed.
    if (access(path.c_str(), F_OK) == 0)
        shipped.problems.push_back(
            {0, path + " wurde nicht gelesen (keine reguläre Datei oder größer als 256 KiB); "
                       "es gilt die mitgelieferte Kontentabelle."});
    return shipped;
}

AccountMap LoadAccountMap() {
    return LoadAccountMap(platform::xdgBaseDirectory("XDG_DATA_HOME", "/.local/share") +
                          "/norvalo/");
}
