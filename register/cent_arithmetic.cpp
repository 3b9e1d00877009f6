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

std::string CanonicalCents(Cents amount) {
    const bool negative = amount < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(amount)
                                                  : static_cast<unsigned long long>(amount);
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2)
        cents.insert(0, "0");
    return (negative ? "-" : "") + std::to_string(magnitude / 100) + "." + cents;
}

std::string GermanEuro(Cents amount) {
    const bool negative = amount < 0;
    const unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(amount)
                                                  : static_cast<unsigned long long>(amount);
    const std::string euros = std::to_string(magnitude / 100);
    std::string grouped;
    for (std::size_t i = 0; i < euros.size(); ++i) {
        if (i > 0 && (euros.size() - i) % 3 == 0)
            grouped += '.';
        grouped += euros[i];
    }
    std::string cents = std::to_string(magnitude % 100);
    if (cents.size() < 2)
        cents.insert(0, "0");
    return (negative ? "-" : "") + grouped + "," + cents + " EUR";
}
