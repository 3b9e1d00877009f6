// afaplan: the depreciation schedule on the command line, computed by the
// same evaluation and schedule code as the window.
#include "calc/evaluation.h"
#include "calc/law_hints.h"
#include "calc/requested_schedule.h"
#include "calc/schedule.h"
#include "cli/afaplan_options.h"
#include "cli/register_commands.h"
#include "cli/schedule_output.h"
#include "platform/clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kUsageError = 2;

int fail(const std::string& message) {
    std::fprintf(stderr, "afaplan: %s\n", message.c_str());
    return kUsageError;
}

// A percentage written with ',' or '.' as decimal mark, nothing else.
std::optional<double> parsePercent(std::string text) {
    for (char& c : text) {
        if (c == ',')
            c = '.';
    }
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

std::string render(const std::vector<ScheduleRowTexts>& rows, const std::vector<LawHint>& hints,
                   const std::optional<std::string>& appliedRule, OutputFormat format) {
    switch (format) {
    case OutputFormat::Csv:
        return ScheduleAsCsv(rows);
    case OutputFormat::Json:
        return ScheduleAsJson(rows, hints, appliedRule);
    case OutputFormat::Text:
        break;
    }
    return ScheduleAsTable(rows);
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && IsRegisterCommand(argv[1]))
        return RunRegisterCommand(std::vector<std::string>(argv + 1, argv + argc));
    std::string error;
    const auto options =
        ParseAfaplanOptions(std::vector<std::string>(argv + 1, argv + argc), &error);
    if (!options)
        return fail(error + "\n" + kAfaplanUsage);
    if (options->help) {
        std::fputs(kAfaplanUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::puts("afaplan " NORVALO_VERSION);
        return 0;
    }

    std::optional<double> vat;
    if (options->vat) {
        vat = parsePercent(*options->vat);
        if (!vat)
            return fail("Der Steuersatz '" + *options->vat + "' ist keine Prozentzahl.");
    }

    EvaluationInputs inputs;
    inputs.yearsText = options->years;
    inputs.dateText = options->date;
    inputs.amountText = options->amount;
    inputs.vatSelected = true;
    inputs.vatPercent = [&vat] {
        // By the law without a rate given: today's general rate, which the
        // evaluation turns into the general rate of the date of acquisition.
        return vat ? *vat : GeneralVatPercentToday();
    };
    inputs.gross = options->gross;
    inputs.movable = !options->immovable;
    inputs.linear = options->linear;
    inputs.memo = options->memo;
    inputs.byLaw = options->byLaw;
    inputs.keepChosenVat = vat.has_value();
    inputs.anyAmount = options->hintsOnly;
    inputs.assetNumber = options->assetNumber;
    inputs.software = options->software;
    inputs.writeOff = options->writeOff;

    const EvaluationResult result = EvaluateInputs(inputs);
    if (const auto* stop = std::get_if<EvaluationStop>(&result)) {
        switch (*stop) {
        case EvaluationStop::DateUnreadable:
            return fail("Das Datum '" + options->date +
                        "' ist nicht lesbar; erwartet wird Tag.Monat.Jahr, z. B. 01.07.2006.");
        case EvaluationStop::DateNoSuchDay:
        case EvaluationStop::DateYearOutOfRange:
            return fail(NoScheduleText(*stop, options->date));
        case EvaluationStop::AmountMissing:
            return fail("Der Betrag '" + options->amount +
                        "' ist nicht lesbar oder nicht größer als 0.");
        case EvaluationStop::AmountNotAboveThreshold:
            return fail("Der Betrag muss über 410,00 EUR liegen; angegeben ist '" +
                        options->amount +
                        "' (nach Rechtsstand, ohne --ohne-rechtsstand, gelten die Grenzen des "
                        "Anschaffungstags).");
        case EvaluationStop::AmountTooLarge:
            return fail("Der Betrag '" + options->amount +
                        "' ist zu groß, um einen Abschreibungsplan zu berechnen.");
        case EvaluationStop::UsefulLifeOutOfRange:
            return fail("Die Nutzungsdauer muss zwischen 1 und " + std::to_string(kMaxUsefulLife) +
                        " Jahren liegen; angegeben ist '" + options->years + "'.");
        case EvaluationStop::NoVatSelected:
        case EvaluationStop::NoVatRate:
            return fail("Für einen Bruttobetrag fehlt ein gültiger Steuersatz.");
        }
    }
    const ScheduleRequest& request = std::get<ScheduleRequest>(result);

    const RequestedSchedule schedule = ComputeRequestedSchedule(request);
    const std::vector<LawHint>& hints = schedule.hints;
    if (options->hintsOnly) {
        const std::string summary =
            LawSummary(ShippedLawTable(), request.day, request.month, request.year);
        const std::string out = options->format == OutputFormat::Json ? HintsAsJson(summary, hints)
                                                                      : HintsAsText(summary, hints);
        std::fputs(out.c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    if (schedule.rows.empty())
        return fail(NoScheduleReason(schedule));
    std::optional<std::string> appliedRule;
    if (request.byLaw)
        appliedRule = JoinHintTexts(AppliedRuleHints(hints), " ");
    std::fputs(render(ScheduleTexts(schedule.rows), hints, appliedRule, options->format).c_str(),
               stdout);
    if (options->format != OutputFormat::Json)
        for (const LawHint& hint : hints)
            std::fprintf(stderr, "Hinweis: %s\n", hint.text.c_str());
    return std::fflush(stdout) == 0 ? 0 : 1;
}
