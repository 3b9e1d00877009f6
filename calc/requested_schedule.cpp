#include "calc/requested_schedule.h"

#include <algorithm>

namespace {

using Topic = LawHint::Topic;

std::string percentText(double fraction) {
    return GermanNumber(fraction * 100.0) + " %";
}

// The rule applied, as "Berechnet nach <provision>: <what>." with its source.
LawHint applied(const std::string& source, const std::string& what) {
    return {"Berechnet nach " + ShortCitation(source) + ": " + what + ".", source,
            Topic::AppliedRule};
}

struct OrdinarySchedule {
    std::vector<ScheduleRow> rows;
    LawHint rule;
};

OrdinarySchedule ordinarySchedule(const LawTable& table, const ScheduleRequest& request,
                                  DayKey day) {
    const double linearRate = 1.0 / request.years;
    const DecliningRule* rule = RuleOn(table.declining, day);
    if (!rule) // the table leaves the day open: the plain rule
        return {ComputeScheduleRows(request.month, request.year, request.years, request.amount,
                                    request.linear, request.memo),
                {}};

    double rate = linearRate;
    std::string what;
    if (!rule->allowed()) {
        what = "linear, degressive AfA für diese Anschaffung nicht zulässig";
    } else {
        const double multiple = linearRate * rule->factor;
        const double cap = rule->capPercent / 100.0;
        const double lawRate = multiple <= cap ? multiple : cap;
        const std::string limit = "höchstens " + GermanNumber(rule->factor) + "-fach linear und " +
                                  GermanNumber(rule->capPercent) + " %";
        if (request.forceLinear)
            what = "linear, da unbeweglich (degressiv " + limit + ")";
        else if (request.linear)
            what = "linear wie gewählt (degressiv " + limit + ")";
        else if (!((12.0 / (12 * request.years)) < lawRate))
            what = "linear, degressiv (" + limit + ") wäre nicht höher";
        else {
            rate = lawRate;
            what = "degressiv " + percentText(lawRate) + " (" + limit + "), dann linear";
        }
    }
    return {ComputeScheduleRowsAtRate(request.month, request.year, request.years, request.amount,
                                      rate, request.memo),
            applied(rule->source, what)};
}

// The one-year life of computers writes the whole amount off in the year of
// acquisition; asked for, the memo value of 1 EUR stays on the books, as in
// any other schedule.
std::vector<ScheduleRow> oneYearRows(const ScheduleRequest& request) {
    std::vector<ScheduleRow> rows =
        WholeAmountRow(request.year, request.amount, WriteOffKind::Schedule);
    if (request.memo && !rows.empty() && rows.back().dAfa > 1.0) {
        rows.back().dAfa -= 1.0;
        rows.back().dResidual = 1.0;
    }
    return rows;
}

bool keptUnderTheLaw(const LawHint& hint, bool ordinary) {
    switch (hint.topic) {
    case Topic::OptionalPool:
    case Topic::Vat: // only made where the figures keep another rate than the date's
        return true;
    case Topic::HalfYear:
        return ordinary;
    case Topic::Computer:
        return ordinary; // one row by the computer rule follows it already
    default:
        return false;
    }
}

} // namespace

RequestedSchedule ComputeRequestedSchedule(const LawTable& table, const ScheduleRequest& request) {
    std::vector<LawHint> hints = LawHints(table, HintFactsOf(request));
    if (!request.byLaw)
        return {ComputeScheduleRows(request.month, request.year, request.years, request.amount,
                                    request.linear, request.memo),
                std::move(hints)};

    const DayKey day = MakeDayKey(request.year, request.month, request.day);
    const bool movable = !request.forceLinear;
    const LowValueRule* lowValue = movable ? RuleOn(table.lowValue, day) : nullptr;
    const PoolRule* pool = movable ? RuleOn(table.pool, day) : nullptr;
    const ComputerRule* computer = ComputerRuleFor(table, request.assetNumber, day);

    RequestedSchedule schedule;
    bool ordinary = false;
    if (computer && request.years == 1) {
        schedule.rows = oneYearRows(request);
        schedule.hints.push_back(applied(
            computer->source,
            "Computerhardware und Software mit 1 Jahr Nutzungsdauer, voll im Anschaffungsjahr"));
    } else if (lowValue && request.amount <= lowValue->limit) {
        schedule.rows = WholeAmountRow(request.year, request.amount, WriteOffKind::Immediate);
        schedule.hints.push_back(
            applied(lowValue->source, "Sofortabzug als geringwertiges Wirtschaftsgut bis " +
                                          GermanNumber(lowValue->limit) + " EUR netto"));
    } else if (pool && pool->mandatory && request.amount > pool->lower &&
               request.amount <= pool->upper) {
        schedule.rows = PoolRows(request.year, request.amount);
        schedule.hints.push_back(applied(pool->source, "Sammelposten über " +
                                                           GermanNumber(pool->lower) + " bis " +
                                                           GermanNumber(pool->upper) +
                                                           " EUR netto, in 5 Jahren je ein "
                                                           "Fünftel"));
    } else {
        OrdinarySchedule computed = ordinarySchedule(table, request, day);
        schedule.rows = std::move(computed.rows);
        if (!computed.rule.text.empty())
            schedule.hints.push_back(std::move(computed.rule));
        ordinary = true;
    }

    if (request.vatKind && request.vatPercent >= 0.0 &&
        request.vatPercent != request.chosenVatPercent)
        if (const VatRule* rule = VatRuleOn(table, *request.vatKind, day))
            schedule.hints.push_back(
                applied(rule->source, "netto aus brutto mit " + GermanNumber(rule->percent) +
                                          " % Umsatzsteuer, dem Satz am Anschaffungstag"));

    for (LawHint& hint : hints)
        if (keptUnderTheLaw(hint, ordinary))
            schedule.hints.push_back(std::move(hint));
    return schedule;
}

RequestedSchedule ComputeRequestedSchedule(const ScheduleRequest& request) {
    return ComputeRequestedSchedule(ShippedLawTable(), request);
}
