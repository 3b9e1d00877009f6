#pragma once

#include "calc/cent_schedule.h"

#include <cstdint>
#include <string>

// `numerator / denominator` rounded once, half away from zero. The product
// that makes the numerator is formed in 128 bits by the callers below, so
// cents times a rate never overflow. `denominator` must not be zero.
Cents RoundedQuotient(std::int64_t numerator, std::int64_t denominator);

// `amount × factor / divisor`, rounded once, half away from zero.
Cents ScaledCents(Cents amount, std::int64_t factor, std::int64_t divisor);

// "1234.56", "-12.50": the canonical form of snapshots and machine output.
std::string CanonicalCents(Cents amount);

// "1.234,56 EUR": the German form of messages.
std::string GermanEuro(Cents amount);
