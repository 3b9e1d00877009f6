#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes `dValue` in fixed-point notation with exactly `nDecimals` digits
// after the point: a leading '-' for negative values, no grouping, no
// exponent; a value that rounds to zero has no sign. Rounding: the value is first written with 17
// significant digits, and that digit string is rounded half away from zero at the last kept decimal
// (so 2.675, held as 2.67499999999999982, gives "2.67", and 1.125 gives "1.13"). With `bLocal`
// every '.' becomes the user's decimal separator, read once per run.
std::string FormatNumber(double dValue, int nDecimals, bool bLocal);

// Reads an amount as an edit field shows it, as it is written in Germany and
// elsewhere: at most the first 127 characters count; after white space and a
// sign, the leading digits with '.' and ',' are read, the rest is ignored.
// - With both marks, the last one is the decimal mark and the others separate
//   thousands ("1.234,56", "1,234.56").
// - A mark that appears more than once separates thousands ("1.234.567").
// - A lone mark with one to three digits before it (not just "0") and exactly
//   three after separates thousands ("1.234", "12,345") while the field has
//   fewer than three places; otherwise it is the decimal mark ("1234.5",
//   "0,125").
// - Thousands groups have exactly three digits: a text that breaks that
//   ("1.23.4", "12.34,5") is no amount and gives nullopt.
// A number without groups may carry an exponent ("1,5e3"). Text without a
// number, or with one too large for a double, reads as 0. The value is
// rounded to `nDecimals` places by the rule of FormatNumber.
std::optional<double> ReadWindowAmount(const std::string& text, int nDecimals);

// ReadWindowAmount, with 0 for a text that is no amount.
double ReadWindowNumber(const std::string& text, int nDecimals);

// The longest leading decimal number of `text` (white space, sign, digits,
// at most one point, exponent) with '.' as decimal point, whatever the
// process locale; 0 when there is none or it is too large for a double.
double ReadLeadingNumber(std::string_view text);

// The double that the fixed-point text of FormatNumber (with '.') stands for.
double ParseFixedPoint(const std::string& text);

// Forgets the cached decimal separator, so the next localized text reads it
// again. For tests that change the locale.
void ResetCachedDecimalSeparatorForTesting();
