#include "register/store/asset_words.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

template <typename Enum, std::size_t N>
std::optional<Enum> FindWord(const std::array<std::pair<Enum, std::string_view>, N>& words,
                             std::string_view word) {
    for (const auto& [value, text] : words)
        if (text == word)
            return value;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view FindValue(const std::array<std::pair<Enum, std::string_view>, N>& words,
                           Enum value) {
    for (const auto& [candidate, text] : words)
        if (candidate == value)
            return text;
    return {};
}

constexpr std::array<std::pair<AssetGroup, std::string_view>, 4> kGroups = {{
    {AssetGroup::Intangible, "immateriell"},
    {AssetGroup::Vehicles, "kfz"},
    {AssetGroup::Office, "buero"},
    {AssetGroup::OtherMovable, "beweglich"},
}};

constexpr std::array<std::pair<AssetKind, std::string_view>, 5> kKinds = {{
    {AssetKind::Ordinary, "afa"},
    {AssetKind::LowValue, "gwg"},
    {AssetKind::Pool, "sammelposten"},
    {AssetKind::OneYear, "einjahr"},
    {AssetKind::Electric, "elektro"},
}};

constexpr std::array<std::pair<DisposalKind, std::string_view>, 4> kDisposals = {{
    {DisposalKind::Sale, "verkauf"},
    {DisposalKind::Withdrawal, "entnahme"},
    {DisposalKind::Scrapping, "verschrottung"},
    {DisposalKind::Loss, "verlust"},
}};

} // namespace

std::string_view WordOf(AssetGroup group) {
    return FindValue(kGroups, group);
}
std::string_view WordOf(AssetKind kind) {
    return FindValue(kKinds, kind);
}
std::string_view WordOf(DisposalKind kind) {
    return FindValue(kDisposals, kind);
}

std::optional<AssetGroup> AssetGroupFromWord(std::string_view word) {
    return FindWord(kGroups, word);
}
std::optional<AssetKind> AssetKindFromWord(std::string_view word) {
    return FindWord(kKinds, word);
}
std::optional<DisposalKind> DisposalKindFromWord(std::string_view word) {
    return FindWord(kDisposals, word);
}

std::string IsoDay(RegisterDay day) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000 % 10000, day / 100 % 100,
                  day % 100);
    return text;
}

std::optional<RegisterDay> DayFromIso(std::string_view iso) {
    if (iso.size() != 10 || iso[4] != '-' || iso[7] != '-')
        return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < iso.size(); ++i) {
        if (i == 4 || i == 7)
            continue;
        if (iso[i] < '0' || iso[i] > '9')
            return std::nullopt;
        value = value * 10 + (iso[i] - '0');
    }
    return value;
}
