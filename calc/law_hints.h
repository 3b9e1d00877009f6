#pragma once

#include "calc/evaluation.h"
#include "calc/law_table.h"

#include <optional>
#include <string>
#include <vector>

// One thing the law in force at the date of acquisition says about the
// schedule: a German sentence and the source of the rule behind it.
struct LawHint {
    // What the hint is about; a schedule computed by the law drops the hints
    // its figures already follow.
    enum class Topic {
        Declining,
        LowValue,
        MandatoryPool,
        OptionalPool,
        HalfYear,
        Vat,
        Computer,
        AppliedRule,  // the rule a schedule by the law was computed with
        NoSchedule,   // why no schedule is shown
        Alternatives, // the other treatments the law of the date allows
        Choice,       // a chosen treatment the law of the date does not allow
    };
    std::string text;
    std::string source;
    Topic topic = Topic::Declining;
};

// What the hints are judged on: the asset as the schedule computes it.
struct HintFacts {
    int day;
    int month;
    int year;
    int years;        // useful life
    double netAmount; // EUR
    bool linear;      // straight-line chosen or forced
    bool movable;
    double vatPercent = -1.0; // the rate a gross amount was made net with; -1 for net
    std::optional<VatKind> vatKind = std::nullopt; // the kind of that rate
    std::string assetNumber = {};                  // of the chosen asset type, may be empty
    bool software = false;                         // software, with no asset-table number
};

HintFacts HintFactsOf(const ScheduleRequest& request);

// The hints that apply, most important first: the declining-balance method
// not allowed or allowed at another rate than the schedule's, the immediate
// write-off of a low-value asset, the pool, the half-year rule of the first
// year, another VAT rate on that day, the one-year life of computers. Empty
// when the schedule agrees with the law of that day.
std::vector<LawHint> LawHints(const LawTable& table, const HintFacts& facts);

// The rule of `table` that gives computers of `assetNumber` a one-year life
// on `day`, or null.
const ComputerRule* ComputerRuleFor(const LawTable& table, const std::string& assetNumber,
                                    DayKey day);

// The same for computers of `assetNumber` or, with `software`, for software:
// the rule on `day`, or with `later` the first rule that starts after it.
const ComputerRule* OneYearRuleFor(const LawTable& table, const std::string& assetNumber,
                                   bool software, DayKey day, bool later = false);

// Why a one-year life is refused for a computer or software acquired on
// `day`, before `rule` began.
std::string OneYearTooEarlyText(const ComputerRule& rule);

// The same with the shipped table.
std::vector<LawHint> LawHints(const ScheduleRequest& request);

// The law in force on the day of acquisition in one German sentence, whether
// it departs from the schedule or not: the declining method allowed or not
// and its rate, the low-value limit, the pool, the first year's rule.
std::string LawSummary(const LawTable& table, int day, int month, int year);

// The hints of `hints` that name the rule a schedule by the law applied.
std::vector<LawHint> AppliedRuleHints(const std::vector<LawHint>& hints);

// The hint texts one after the other, separated by `separator`.
std::string JoinHintTexts(const std::vector<LawHint>& hints, const std::string& separator);

// A German figure: comma for the decimals, left out when they are zero
// ("800", "409,03", "2,5"), points between thousands.
std::string GermanNumber(double value);

// The rule behind a source, shortly: "§ 7 Abs. 2 EStG i. d. F. vom 29.06.2020",
// "§ 6 Abs. 2 EStG a. F.", "BMF-Schreiben vom 22.02.2022".
std::string ShortCitation(const std::string& source);

// An amount in German with two decimals: "1.160,00".
std::string GermanAmount(double value);

// "01.07.2006".
std::string DayText(DayKey day);
