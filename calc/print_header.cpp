#include "calc/print_header.h"

#include "calc/law_hints.h"

namespace {

std::string methodText(const ScheduleRequest& request, const std::vector<ScheduleRow>& rows) {
    if (!rows.empty() && rows.front().kind == WriteOffKind::Immediate)
        return "Sofortabzug";
    if (!rows.empty() && rows.front().kind == WriteOffKind::Pool)
        return "Sammelposten";
    if (request.forceLinear)
        return "linear (unbeweglich)";
    if (request.linear)
        return "linear";
    return "degressiv mit Wechsel zu linear";
}

bool keepsMemoValue(const std::vector<ScheduleRow>& rows) {
    return !rows.empty() && rows.back().dResidual > 0.0;
}

} // namespace

std::string PrintHeaderLines(const ScheduleRequest& request, const std::vector<ScheduleRow>& rows,
                             const std::string& assetType, DayKey printedOn) {
    std::string amount = GermanAmount(request.amount) + " EUR netto";
    if (request.vatPercent >= 0.0)
        amount += " (" + GermanAmount(request.grossAmount) + " EUR brutto, " +
                  GermanNumber(request.vatPercent) + " % USt.)";
    const std::string years =
        std::to_string(request.years) + (request.years == 1 ? " Jahr" : " Jahre");
    return "Anlagegut: " + (assetType.empty() ? std::string("nicht gewählt") : assetType) +
           "\nAnschaffung am " + DayText(MakeDayKey(request.year, request.month, request.day)) +
           ", Betrag " + amount + "\nNutzungsdauer " + years + ", " + methodText(request, rows) +
           (keepsMemoValue(rows) ? ", Erinnerungswert 1,00 EUR" : ", ohne Erinnerungswert") +
           (request.byLaw ? ", nach Rechtsstand am Anschaffungstag" : "") + "\nGedruckt am " +
           DayText(printedOn);
}
