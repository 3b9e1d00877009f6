#pragma once

#include <string>
#include <string_view>

// Writes `dValue` in fixed-point notation with exactly `nDecimals` digits
// after the point: a leading '-' for negative values, no grouping, no
// exponent; a value that rounds to zero has no sign. Rounding: the value is first written with 17
// significant digits, and that digit string is rounded half away from zero at the last kept decimal
// (so 2.675, held as 2.67499999999999982, gives "2.67", and 1.125 gives "1.13"). With `bLocal`
// every '.' becomes the user's decimal separator, read once per run.
std::string FormatNumber(double dValue, int nDecimals, bool bLocal);

// Reads a number as an edit field shows it: at most the first 127 characters
// count; ',' reads as '.'; the longest leading decimal number (white space,
// sign, digits, at most one point, exponent) is taken and the rest ignored;
// text without such a number, or with one too large for a double, reads as 0.
// The value is then rounded to `nDecimals` places by the rule of FormatNumber.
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
