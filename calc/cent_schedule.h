#pragma once

#include <cstdint>
#include <vector>

// Money in whole cents.
using Cents = std::int64_t;

// An exact non-negative fraction. Rates are kept as fractions and never as
// rounded decimals, so that each amount is rounded once.
struct Fraction {
    std::int64_t num = 0;
    std::int64_t den = 1;
};

// How an ordinary plan depreciates, as it is stored with an asset: declining
// balance at most `factor` times the straight-line rate and at most `cap`
// (a zero factor: straight-line only), over `usefulLifeMonths` (12 × years).
struct DepreciationRule {
    Fraction factor;
    Fraction cap;
    int usefulLifeMonths = 0;
};

// The declining-balance rate of `rule`: min(factor × 12 / months, cap);
// zero for a straight-line rule.
Fraction DecliningRateOf(const DepreciationRule& rule);

struct CentPlanRequest {
    int month = 1; // of acquisition, 1..12; the month counts in full
    int year = 0;
    Cents basis = 0;
    DepreciationRule rule;
    bool memo = false; // 1 EUR stays on the books at the end
};

// One calendar year of an ordinary plan.
struct CentPlanRow {
    int year = 0;
    int monthsLeft = 0; // of the useful life at the year's start
    int months = 0;     // depreciated in this year
    Fraction rate;      // the declining rate before the switch, 12 / M after it
    bool declining = false;
    Cents afa = 0;
    Cents bookValue = 0; // at the year's end
};

// The plan in whole cents, each amount rounded once from the exact fraction,
// half away from zero:
// - first year: basis × rate × months / 12 declining, basis × months / M
//   straight-line;
// - a full declining year: book value × rate; a full straight-line year:
//   B × 12 / M, with B and M the basis and the total months, or after the
//   switch the book value and the months left at the switch;
// - the switch comes in the first year with 12 / months left ≥ rate;
// - the last year takes the rest less the memo value; where that share is
//   below the memo value (or below zero: equal amounts rounded up over a long
//   life can add up to more than the basis), the years before hold back what
//   is missing, latest first.
// Empty for a basis below zero or above 10^13 EUR, a life outside
// 1..kMaxUsefulLife years, a month outside 1..12, a year that leaves the int
// range, and a rule with a negative term, a denominator below 1, a term above
// 10^6 or a declining rate above 100 %.
std::vector<CentPlanRow> ComputeCentPlan(const CentPlanRequest& request);
