#include "calc/requested_schedule.h"

#include <algorithm>

namespace {

using Topic = LawHint::Topic;

// Straight-line depreciation, the rule wherever declining balance is not used.
constexpr const char* kStraightLineSource =
    "§ 7 Abs. 1 Satz 1 EStG (AfA in gleichen Jahresbeträgen über die betriebsgewöhnliche "
    "Nutzungsdauer)";

std::string percentText(const Fraction& rate) {
    return GermanNumber(static_cast<double>(rate.num) * 100.0 / static_cast<double>(rate.den)) +
           " %";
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
    const DecliningRule* rule = RuleOn(table.declining, day);
    if (!rule) // the table leaves the day open: the plain rule
        return {ComputeScheduleRows(request.month, request.year, request.years, request.amount,
                                    request.linear, request.memo),
                {}};

    DepreciationRule planRule = rule->over(request.years);
    std::string what;
    const std::string decliningCitation = " (" + ShortCitation(rule->source) + ")";
    if (!rule->allowed()) {
        what = "linear, degressive AfA für diese Anschaffung nicht zulässig" + decliningCitation;
    } else {
        const Fraction lawRate = DecliningRateOf(planRule);
        const std::string limit = "höchstens " + GermanNumber(rule->factorValue()) +
                                  "-fach linear und " + GermanNumber(rule->capPercent()) + " %";
        const std::string cited = "degressiv nach " + ShortCitation(rule->source);
        if (request.forceLinear)
            what = "linear, da unbeweglich (" + cited + " " + limit + ")";
        else if (request.linear)
            what = "linear wie gewählt (" + cited + " " + limit + ")";
        else if (!DecliningStillHigher(lawRate, planRule.usefulLifeMonths))
            what = "linear, " + cited + " (" + limit + ") wäre nicht höher";
        else
            what = "degressiv " + percentText(lawRate) + " (" + limit + "), dann linear";
        if (request.forceLinear || request.linear)
            planRule.factor = {0, 1};
    }
    const bool declining =
        planRule.factor.num > 0 && DecliningRateOf(planRule).num > 0 &&
        DecliningStillHigher(DecliningRateOf(planRule), planRule.usefulLifeMonths);
    return {ComputeScheduleRowsByRule(request.month, request.year, request.amount, planRule,
                                      request.memo),
            applied(declining ? rule->source : std::string(kStraightLineSource), what)};
}

std::string_view quoted(WriteOffChoice choice) {
    return WriteOffChoiceName(choice);
}

// Why the law of the date does not allow `chosen`, and what is computed
// instead.
LawHint refusedChoice(WriteOffChoice chosen, WriteOffChoice instead, const WriteOffOptions& options,
                      const ScheduleRequest& request) {
    std::string reason;
    std::string source;
    const bool movable = !request.forceLinear;
    switch (chosen) {
    case WriteOffChoice::LowValue:
        if (!movable || !options.lowValueRule) {
            reason = "nur für bewegliche Wirtschaftsgüter";
        } else {
            reason = "nur bis " + GermanNumber(options.lowValueRule->limit) + " EUR netto";
            source = options.lowValueRule->source;
        }
        break;
    case WriteOffChoice::Pool:
        if (!movable) {
            reason = "nur für bewegliche Wirtschaftsgüter";
        } else if (!options.poolRule) {
            reason = "einen Sammelposten gibt es für diesen Anschaffungstag nicht";
        } else {
            reason = "nur über " + GermanNumber(options.poolRule->lower) + " bis " +
                     GermanNumber(options.poolRule->upper) + " EUR netto";
            source = options.poolRule->source;
        }
        break;
    case WriteOffChoice::Ordinary:
        if (options.lowValue && options.lowValueRule->compulsory) {
            reason = "bis " + GermanNumber(options.lowValueRule->limit) +
                     " EUR netto ist der Sofortabzug vorgeschrieben";
            source = options.lowValueRule->source;
        } else if (options.pool && options.poolRule) {
            reason = "über " + GermanNumber(options.poolRule->lower) + " bis " +
                     GermanNumber(options.poolRule->upper) +
                     " EUR netto ist der Sammelposten vorgeschrieben";
            source = options.poolRule->source;
        }
        break;
    }
    return {"Die Wahl „" + std::string(quoted(chosen)) +
                "“ ist für diese Anschaffung nicht zulässig (" + reason + "); berechnet wird „" +
                std::string(quoted(instead)) + "“.",
            source, Topic::Choice};
}

// The other treatments the law of the date allows, or nothing when there is
// no choice.
std::optional<LawHint> alternatives(WriteOffChoice applied, const WriteOffOptions& options) {
    std::string names;
    std::string source;
    const auto add = [&](WriteOffChoice choice, bool allowed, const std::string& citation,
                         const std::string& ruleSource) {
        if (!allowed || choice == applied)
            return;
        names += (names.empty() ? "" : " oder ") + std::string(WriteOffChoiceName(choice)) + " (" +
                 citation + ")";
        if (source.empty())
            source = ruleSource;
    };
    add(WriteOffChoice::LowValue, options.lowValue, "§ 6 Abs. 2 EStG",
        options.lowValueRule ? options.lowValueRule->source : std::string());
    add(WriteOffChoice::Pool, options.pool, "§ 6 Abs. 2a EStG",
        options.poolRule ? options.poolRule->source : std::string());
    add(WriteOffChoice::Ordinary, options.ordinary, "§ 7 Abs. 1 EStG", kStraightLineSource);
    if (names.empty())
        return std::nullopt;
    return LawHint{"Wahlweise auch: " + names + ".", source, Topic::Alternatives};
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
    if (!request.byLaw) {
        if (request.writeOff)
            hints.push_back({"Die Wahl „" + std::string(WriteOffChoiceName(*request.writeOff)) +
                                 "“ gilt nur, wenn nach dem Rechtsstand gerechnet wird; der Plan "
                                 "folgt der festen Regel.",
                             {},
                             Topic::Choice});
        return {ComputeScheduleRows(request.month, request.year, request.years, request.amount,
                                    request.linear, request.memo),
                std::move(hints)};
    }

    const DayKey day = MakeDayKey(request.year, request.month, request.day);
    const WriteOffOptions options = WriteOffOptionsOf(table, request);
    const ComputerRule* computer =
        OneYearRuleFor(table, request.assetNumber, request.software, day);
    const ComputerRule* laterComputer =
        computer ? nullptr
                 : OneYearRuleFor(table, request.assetNumber, request.software, day, true);

    RequestedSchedule schedule;
    // A one-year life for a computer is ordinary depreciation over that year.
    WriteOffChoice choice = computer && request.years == 1 && options.ordinary
                                ? WriteOffChoice::Ordinary
                                : options.byDefault;
    if (request.writeOff) {
        if (options.allows(*request.writeOff))
            choice = *request.writeOff;
        else
            schedule.hints.push_back(refusedChoice(*request.writeOff, choice, options, request));
    }

    bool ordinary = false;
    if (choice == WriteOffChoice::LowValue) {
        schedule.rows = WholeAmountRow(request.year, request.amount, WriteOffKind::Immediate);
        schedule.hints.push_back(
            applied(options.lowValueRule->source,
                    "Sofortabzug als geringwertiges Wirtschaftsgut bis " +
                        GermanNumber(options.lowValueRule->limit) + " EUR netto" +
                        (options.lowValueRule->compulsory ? " (vorgeschrieben)" : "")));
    } else if (choice == WriteOffChoice::Pool) {
        const PoolRule& pool = *options.poolRule;
        schedule.rows = PoolRows(request.year, request.amount);
        schedule.hints.push_back(applied(pool.source, "Sammelposten über " +
                                                          GermanNumber(pool.lower) + " bis " +
                                                          GermanNumber(pool.upper) +
                                                          " EUR netto, in 5 Jahren je ein "
                                                          "Fünftel"));
    } else if (computer && request.years == 1) {
        schedule.rows = oneYearRows(request);
        schedule.hints.push_back(applied(
            computer->source,
            "Computerhardware und Software mit 1 Jahr Nutzungsdauer, voll im Anschaffungsjahr"));
    } else if (laterComputer && request.years == 1) {
        // No plan: the one-year life is not yet allowed on that day.
        schedule.hints.push_back(
            {OneYearTooEarlyText(*laterComputer), laterComputer->source, Topic::NoSchedule});
        return schedule;
    } else {
        OrdinarySchedule computed = ordinarySchedule(table, request, day);
        schedule.rows = std::move(computed.rows);
        if (!computed.rule.text.empty())
            schedule.hints.push_back(std::move(computed.rule));
        ordinary = true;
    }
    if (std::optional<LawHint> others = alternatives(choice, options))
        schedule.hints.push_back(std::move(*others));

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

bool WriteOffOptions::allows(WriteOffChoice choice) const {
    switch (choice) {
    case WriteOffChoice::Ordinary:
        return ordinary;
    case WriteOffChoice::LowValue:
        return lowValue;
    case WriteOffChoice::Pool:
        return pool;
    }
    return false;
}

WriteOffOptions WriteOffOptionsOf(const LawTable& table, const ScheduleRequest& request) {
    WriteOffOptions options;
    if (request.forceLinear) // immovable: ordinary depreciation only
        return options;
    const DayKey day = MakeDayKey(request.year, request.month, request.day);
    options.lowValueRule = RuleOn(table.lowValue, day);
    options.poolRule = RuleOn(table.pool, day);
    options.lowValue = options.lowValueRule && request.amount <= options.lowValueRule->limit;
    options.pool = options.poolRule && request.amount > options.poolRule->lower &&
                   request.amount <= options.poolRule->upper;
    if (options.lowValue && options.lowValueRule->compulsory) {
        options.pool = false;
        options.ordinary = false;
    } else if (options.pool && options.poolRule->mandatory) {
        options.lowValue = false;
        options.ordinary = false;
    }
    options.byDefault = options.lowValue                              ? WriteOffChoice::LowValue
                        : options.pool && options.poolRule->mandatory ? WriteOffChoice::Pool
                                                                      : WriteOffChoice::Ordinary;
    return options;
}

std::string NoScheduleReason(const RequestedSchedule& schedule) {
    for (const LawHint& hint : schedule.hints)
        if (hint.topic == Topic::NoSchedule)
            return hint.text;
    return NoScheduleText(EvaluationStop::AmountTooLarge);
}

RequestedSchedule ComputeRequestedSchedule(const ScheduleRequest& request) {
    return ComputeRequestedSchedule(ShippedLawTable(), request);
}
