#include "calc/cent_schedule.h"

#include "calc/schedule.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace {

__extension__ typedef __int128 Wide;

constexpr Cents kMemoValue = 100;

// Bounds that keep every product below in 128 bits with a wide margin:
// amounts up to 10^13 EUR, rule fractions with terms up to 10^6.
constexpr Cents kMaxBasis = 1'000'000'000'000'000;
constexpr std::int64_t kMaxFractionTerm = 1'000'000;

bool usableFraction(const Fraction& f) {
    return f.num >= 0 && f.num <= kMaxFractionTerm && f.den >= 1 && f.den <= kMaxFractionTerm;
}

Fraction reduced(std::int64_t num, std::int64_t den) {
    if (num == 0)
        return {0, 1};
    const std::int64_t divisor = std::gcd(num, den);
    return {num / divisor, den / divisor};
}

// a/b < c/d for positive denominators.
bool less(const Fraction& a, const Fraction& b) {
    return static_cast<Wide>(a.num) * b.den < static_cast<Wide>(b.num) * a.den;
}

// num / den rounded half away from zero; den > 0.
Cents roundedQuotient(Wide num, Wide den) {
    Wide quotient = num / den;
    const Wide remainder = num % den;
    if (2 * (remainder < 0 ? -remainder : remainder) >= den)
        quotient += num < 0 ? -1 : 1;
    return static_cast<Cents>(quotient);
}

// value × rate × months / 12, rounded once.
Cents share(Cents value, const Fraction& rate, int months) {
    return roundedQuotient(static_cast<Wide>(value) * rate.num * months,
                           static_cast<Wide>(rate.den) * 12);
}

// value × months / totalMonths, rounded once.
Cents straightShare(Cents value, int months, int totalMonths) {
    return roundedQuotient(static_cast<Wide>(value) * months, totalMonths);
}

// The switch test: straight-line over the months left is at least the rate.
bool decliningStillHigher(const Fraction& rate, int monthsLeft) {
    return rate.num > 0 && less(Fraction{12, monthsLeft}, rate);
}

// Takes `missing` cents from the years before the last, latest first, so that
// the last year's share is not negative; then the book values follow again.
void holdBackFromEarlierYears(std::vector<CentPlanRow>& rows, Cents missing, Cents basis) {
    for (size_t i = rows.size() - 1; i-- > 0 && missing > 0;) {
        const Cents taken = std::min(rows[i].afa, missing);
        rows[i].afa -= taken;
        missing -= taken;
    }
    Cents book = basis;
    for (CentPlanRow& row : rows) {
        book -= row.afa;
        row.bookValue = book;
    }
}

} // namespace

Fraction DecliningRateOf(const DepreciationRule& rule) {
    if (rule.factor.num == 0 || !usableFraction(rule.factor) || !usableFraction(rule.cap) ||
        rule.usefulLifeMonths < 1 || rule.usefulLifeMonths > 12 * kMaxUsefulLife)
        return {0, 1};
    const Fraction multiple =
        reduced(rule.factor.num * 12, rule.factor.den * rule.usefulLifeMonths);
    const Fraction cap = reduced(rule.cap.num, rule.cap.den);
    return less(cap, multiple) ? cap : multiple;
}

std::vector<CentPlanRow> ComputeCentPlan(const CentPlanRequest& request) {
    std::vector<CentPlanRow> rows;
    const DepreciationRule& rule = request.rule;
    const int totalMonths = rule.usefulLifeMonths;
    if (request.basis < 0 || request.basis > kMaxBasis || totalMonths < 1 ||
        totalMonths > 12 * kMaxUsefulLife || request.month < 1 || request.month > 12 ||
        !usableFraction(rule.factor) || !usableFraction(rule.cap))
        return rows;
    const Fraction rate = DecliningRateOf(rule);
    if (rate.num > rate.den) // above 100 % a year would write off more than the book value
        return rows;

    const int firstMonths = 13 - request.month;
    // The months of the life spread over calendar years: the first year's
    // part, the full years, and the rest in one more year.
    int count = 1;
    if (totalMonths > firstMonths)
        count += (totalMonths - firstMonths + 11) / 12;
    if (request.year > INT_MAX - count)
        return rows;
    rows.reserve(static_cast<size_t>(count));

    const Cents memoValue = request.memo ? std::min(kMemoValue, request.basis) : 0;
    Cents book = request.basis;
    int monthsLeft = totalMonths;
    bool declining = decliningStillHigher(rate, monthsLeft);
    // The straight-line base: the basis and the whole life, or the book value
    // and the months left at the switch.
    Cents straightBase = request.basis;
    int straightMonths = totalMonths;

    for (int i = 0; i < count; ++i) {
        CentPlanRow row;
        row.year = request.year + i;
        row.monthsLeft = monthsLeft;
        row.months = std::min(monthsLeft, i == 0 ? firstMonths : 12);
        if (declining && !decliningStillHigher(rate, monthsLeft)) {
            declining = false;
            straightBase = book;
            straightMonths = monthsLeft;
        }
        row.declining = declining;
        row.rate = declining ? rate : reduced(12, straightMonths);
        if (i == count - 1)
            row.afa = book - memoValue; // the rest; negative when the memo value is not reached
        else if (declining)
            row.afa = share(book, rate, row.months);
        else
            row.afa = straightShare(straightBase, row.months, straightMonths);
        book -= row.afa;
        row.bookValue = book;
        monthsLeft -= row.months;
        rows.push_back(row);
    }

    if (rows.back().afa < 0) {
        const Cents missing = -rows.back().afa;
        rows.back().afa = 0;
        holdBackFromEarlierYears(rows, missing, request.basis);
    }
    return rows;
}
