#pragma once

#include "calc/law_table.h"
#include "calc/write_off_choice.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

// The inputs of one evaluation, as the window's fields hold them.
struct EvaluationInputs {
    std::string yearsText;
    std::string dateText;
    std::string amountText;
    bool vatSelected = false;
    // Asked only when a gross amount is to be made net: the VAT rate in
    // percent that applies, or a negative value when none does.
    std::function<double()> vatPercent;
    bool gross = false;
    bool movable = true;
    bool linear = false;
    bool memo = true;
    // Compute by the law in force at the date of acquisition ("Nach
    // Rechtsstand rechnen"): the law's limits replace the threshold below, and
    // a gross amount is made net with the rate of that date.
    bool byLaw = false;
    // The chosen VAT rate holds by the law too (a rate given on the command
    // line); a differing rate of the date of acquisition is then a hint.
    bool keepChosenVat = false;
    // Any amount above 0 counts, whatever the mode (for reading the law alone).
    bool anyAmount = false;
    // The number of the chosen asset type in the asset table ("6.14.3.2"), or
    // empty when none is chosen.
    std::string assetNumber = {};
    // Software, which has no number in the asset table: the one-year life of
    // computers applies to it too.
    bool software = false;
    // How the user chose to write the asset off; nullopt: as the law of the
    // date does by default.
    std::optional<WriteOffChoice> writeOff = std::nullopt;
};

// Amounts up to this many EUR are not depreciated over years (unless the
// schedule follows the law of the date of acquisition).
constexpr double kDepreciationThreshold = 410.0;

// Why an evaluation did not lead to a schedule.
enum class EvaluationStop {
    DateUnreadable,
    DateNoSuchDay,      // 31.02., month 13, day 0
    DateYearOutOfRange, // before 1950 or after 2999
    AmountMissing,      // empty, unreadable or not above 0
    AmountNotAboveThreshold,
    AmountTooLarge,
    UsefulLifeOutOfRange,
    NoVatSelected,
    NoVatRate, // gross amount, but no VAT rate applies
};

// What to compute: the arguments of ComputeSchedule, and what the law in
// force at the date of acquisition is judged on.
struct ScheduleRequest {
    int month;
    int year;
    int years;     // useful life, 1 to kMaxUsefulLife
    double amount; // net
    bool linear;
    bool memo;
    bool forceLinear; // the asset is not movable: "Linear abschreiben" gets checked
    int day;          // of the month of acquisition, for the law in force on that day
    bool byLaw = false;
    double grossAmount = 0.0;       // as entered, when it was gross
    double vatPercent = -1.0;       // the rate the gross amount was made net with; -1 for net
    double chosenVatPercent = -1.0; // the rate chosen for a gross amount
    std::optional<VatKind> vatKind =
        std::nullopt; // general or reduced, when the chosen rate is one of them
    std::string assetNumber = {};
    bool software = false;
    std::optional<WriteOffChoice> writeOff = std::nullopt;
};

using EvaluationResult = std::variant<ScheduleRequest, EvaluationStop>;

// Reads the inputs as the window does on every change: date and amount must
// be readable, the amount above the threshold (above 0 by the law), the
// useful life 1 to kMaxUsefulLife years, a VAT entry selected; a gross amount
// is made net with the VAT rate (rounded to cents), by the law with the rate
// of the same kind in force at the date of acquisition; an asset that is not
// movable is depreciated straight-line.
EvaluationResult EvaluateInputs(const EvaluationInputs& inputs);

// Neither a date nor an amount typed yet (a fresh start): nothing to say.
bool NothingEntered(const EvaluationInputs& inputs);

// One short German sentence on why no schedule is shown.
std::string NoScheduleText(EvaluationStop stop);

// The same, naming the date of `dateText` where the date is the reason
// ("Kein Plan: Den 31.02.2025 gibt es nicht.").
std::string NoScheduleText(EvaluationStop stop, const std::string& dateText);

// The kind of VAT rate that `percent` is today (`today`), or failing that on
// the day of acquisition; nullopt when it is neither the general nor the
// reduced rate on either day (a tax-free entry, say).
std::optional<VatKind> VatKindOf(const LawTable& table, double percent, DayKey today,
                                 DayKey acquisition);

// The general VAT rate in force today by the shipped law table, in percent;
// -1 when the table has none.
double GeneralVatPercentToday();
