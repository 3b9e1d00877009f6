#pragma once
// The presets of the asset table as this build ships them, for putting back
// what "Jahr setzen" and "Beweglich setzen" changed.

#include <optional>
#include <string>
#include <string_view>

// The text of the readable source of the shipped asset table.
extern const std::string_view kShippedAssetTableText;

struct ShippedPresets {
    std::string years;   // useful life in years, as the table holds it
    std::string movable; // "1" movable, "0" not
};

// The shipped presets of the entry with the official number `number`
// ("6.14.3.2"); nullopt for a number the shipped table has no entry with (a
// heading, a user's own entry), and for the numberless rows "(6)", which
// several entries share.
std::optional<ShippedPresets> ShippedPresetsOf(const std::string& number);
