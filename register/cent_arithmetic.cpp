#include "register/cent_arithmetic.h"

#include <cstdlib>

namespace {

__extension__ typedef __int128 WideInt;

Cents RoundedWideQuotient(WideInt numerator, WideInt denominator) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const bool negative = numerator < 0;
    const WideInt magnitude = negative ? -numerator : numerator;
    // Half away from zero: add half of the divisor before the division.
    const WideInt rounded = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<Cents>(negative ? -rounded : rounded);
}

} // namespace

Cents RoundedQuotient(std::int64_t numerator, std::int64_t denominator) {
    return RoundedWideQuotient(numerator, denominator);
}

Cents ScaledCents(Cents amount, std::int64_t factor, std::int64_t divisor) {
    return RoundedWideQuotient(static_cast<WideInt>(amount) * factor, divisor);
}

namespace {

// The digits of `amount` as euros and cents, "-" first when negative, with a
// `grouping` character between thousands (none for '\0') and `decimal`
// before the cents. Written into a buffer: GCC 12 at -O3 reports false
// overlaps in chains of std::string additions.
std::string FormatCents(Cents amount, char grouping, char decimal) {
    const bool negative = amount < 0;
    unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(amount)
                                            : static_cast<unsigned long long>(amount);
    char buffer[48];
    char* end = buffer + sizeof buffer;
    char* p = end;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    *--p = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
    *--p = decimal;
    int digits = 0;
    do {
        if (grouping != '\0' && digits > 0 && digits % 3 == 0)
            *--p = grouping;
        *--p = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
        ++digits;
    } while (magnitude > 0);
    if (negative)
        *--p = '-';
    return std::string(p, static_cast<std::size_t>(end - p));
}

} // namespace

std::string CanonicalCents(Cents amount) {
    return FormatCents(amount, '\0', '.');
}

std::string GermanEuro(Cents amount) {
    std::string text = FormatCents(amount, '.', ',');
    text.append(" EUR");
    return text;
}
