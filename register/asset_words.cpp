#include "register/asset_words.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<AssetGroup, std::string_view>, 4> kGroupWords{{
    {AssetGroup::Intangible, "immateriell"},
    {AssetGroup::Vehicles, "kfz"},
    {AssetGroup::Office, "buero"},
    {AssetGroup::OtherMovable, "beweglich"},
}};

constexpr std::array<std::pair<AssetKind, std::string_view>, 5> kKindWords{{
    {AssetKind::Ordinary, "afa"},
    {AssetKind::LowValue, "gwg"},
    {AssetKind::Pool, "sammelposten"},
    {AssetKind::OneYear, "einjahr"},
    {AssetKind::Electric, "elektro"},
}};

constexpr std::array<std::pair<DisposalKind, std::string_view>, 4> kDisposalWords{{
    {DisposalKind::Sale, "verkauf"},
    {DisposalKind::Withdrawal, "entnahme"},
    {DisposalKind::Scrapping, "verschrottung"},
    {DisposalKind::Loss, "verlust"},
}};

template <typename Enum, std::size_t N>
std::string_view WordOf(const std::array<std::pair<Enum, std::string_view>, N>& words, Enum value) {
    for (const auto& [candidate, word] : words)
        if (candidate == value)
            return word;
    return {};
}

template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const std::array<std::pair<Enum, std::string_view>, N>& words,
                            std::string_view word) {
    for (const auto& [value, candidate] : words)
        if (candidate == word)
            return value;
    return std::nullopt;
}

} // namespace

std::string_view GroupWord(AssetGroup group) {
    return WordOf(kGroupWords, group);
}
std::string_view KindWord(AssetKind kind) {
    return WordOf(kKindWords, kind);
}
std::string_view DisposalWord(DisposalKind kind) {
    return WordOf(kDisposalWords, kind);
}
std::optional<AssetGroup> GroupFromWord(std::string_view word) {
    return ValueOf(kGroupWords, word);
}
std::optional<AssetKind> KindFromWord(std::string_view word) {
    return ValueOf(kKindWords, word);
}
std::optional<DisposalKind> DisposalFromWord(std::string_view word) {
    return ValueOf(kDisposalWords, word);
}

std::string_view GroupCaption(AssetGroup group) {
    switch (group) {
    case AssetGroup::Intangible:
        return "Immaterielle Wirtschaftsgüter";
    case AssetGroup::Vehicles:
        return "Kraftfahrzeuge";
    case AssetGroup::Office:
        return "Büroausstattung";
    case AssetGroup::OtherMovable:
        return "Andere bewegliche Wirtschaftsgüter";
    }
    return {};
}
