#pragma once
// What is typed on the register's command line: days, amounts, percentages,
// years and ids, read exactly (amounts never pass through floating point).

#include "register/asset.h"

#include <cstdint>
#include <optional>
#include <string_view>

// "TT.MM.JJJJ" or "JJJJ-MM-TT", a real calendar day.
std::optional<RegisterDay> ParseRegisterDay(std::string_view text);
// "1234", "1234,5", "1.234,56" or "1234.56": at most two decimals, not
// negative, at most a trillion euros.
std::optional<Cents> ParseCents(std::string_view text);
// "19", "7,5" or "7.5" percent as hundredths of a percent (1900, 750).
std::optional<int> ParsePercentHundredths(std::string_view text);
// A whole number within [low, high].
std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t low, std::int64_t high);
