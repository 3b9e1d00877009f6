#include "register/store/locked_year_rule.h"

#include <algorithm>
#include <climits>

namespace {

int YearOf(RegisterDay day) {
    return day / 10000;
}

bool SameFraction(const Fraction& a, const Fraction& b) {
    return a.num == b.num && a.den == b.den;
}

// Everything that goes into the figures, apart from the disposal.
bool SameFigures(const Asset& a, const Asset& b) {
    const auto takeover = [](const Asset& asset) {
        return asset.takeover ? std::pair(asset.takeover->year, asset.takeover->bookValue)
                              : std::pair(0, Cents(-1));
    };
    return a.group == b.group && a.acquired == b.acquired && a.net == b.net && a.vat == b.vat &&
           a.vatPercentHundredths == b.vatPercentHundredths && a.basis == b.basis &&
           a.kind == b.kind && SameFraction(a.rule.factor, b.rule.factor) &&
           SameFraction(a.rule.cap, b.rule.cap) &&
           a.rule.usefulLifeMonths == b.rule.usefulLifeMonths && a.memo == b.memo &&
           a.software == b.software && a.inputTaxDeduction == b.inputTaxDeduction &&
           a.disposalMonthCounts == b.disposalMonthCounts && takeover(a) == takeover(b) &&
           a.tableNumber == b.tableNumber;
}

bool SameDisposal(const Asset& a, const Asset& b) {
    if (a.disposal.has_value() != b.disposal.has_value())
        return false;
    return !a.disposal ||
           (a.disposal->date == b.disposal->date && a.disposal->kind == b.disposal->kind &&
            a.disposal->proceeds == b.disposal->proceeds);
}

// The years from acquisition to disposal (open-ended without one).
bool HeldIn(const Asset& asset, int year) {
    if (YearOf(asset.acquired) > year)
        return false;
    return !asset.disposal || YearOf(asset.disposal->date) >= year;
}

int DisposalYear(const Asset& asset) {
    return asset.disposal ? YearOf(asset.disposal->date) : INT_MAX;
}

} // namespace

std::optional<int> HeldAssetLockRule::alteredYear(const ProposedChange& change,
                                                  const std::vector<int>& lockedYears) const {
    for (const int year : lockedYears) {
        if (change.poolYear && *change.poolYear == year)
            return year;
        const bool heldBefore = change.before && HeldIn(*change.before, year);
        const bool heldAfter = change.after && HeldIn(*change.after, year);
        if (!change.before || !change.after) {
            if (heldBefore || heldAfter)
                return year;
            continue;
        }
        if ((heldBefore || heldAfter) && !SameFigures(*change.before, *change.after))
            return year;
        if (!SameDisposal(*change.before, *change.after) &&
            std::min(DisposalYear(*change.before), DisposalYear(*change.after)) <= year &&
            (heldBefore || heldAfter))
            return year;
    }
    return std::nullopt;
}
