#include "calc/print_header.h"

#include "calc/law_hints.h"

#include <algorithm>

namespace {

// What the rows did, not what was asked for: a one-year or straight-line plan
// is never called declining.
std::string methodText(const ScheduleRequest& request, const std::vector<ScheduleRow>& rows) {
    if (rows.empty())
        return "kein Plan";
    if (rows.front().kind == WriteOffKind::Immediate)
        return "Sofortabzug";
    if (rows.front().kind == WriteOffKind::Pool)
        return "Sammelposten, in 5 Jahren je ein Fünftel";
    if (rows.size() == 1)
        return "voll im Anschaffungsjahr";
    const auto declining = std::find_if(rows.begin(), rows.end(),
                                        [](const ScheduleRow& row) { return row.bDeclining; });
    if (declining == rows.end())
        return request.forceLinear ? "linear (unbeweglich)" : "linear";
    const std::string rate = "degressiv " + GermanNumber(declining->dRate * 100.0) + " %";
    return rows.back().bDeclining ? rate : rate + " mit Wechsel zu linear";
}

std::string memoText(const ScheduleRequest& request, const std::vector<ScheduleRow>& rows) {
    if (!rows.empty() && rows.back().dResidual > 0.0)
        return "Erinnerungswert 1,00 EUR";
    if (!request.memo)
        return "ohne Erinnerungswert";
    if (!rows.empty() && rows.front().kind == WriteOffKind::Immediate)
        return "kein Erinnerungswert beim Sofortabzug";
    if (!rows.empty() && rows.front().kind == WriteOffKind::Pool)
        return "kein Erinnerungswert im Sammelposten";
    return "kein Erinnerungswert (Betrag zu klein)";
}

std::string ruleText(const ScheduleRequest& request) {
    if (request.byLaw)
        return "Regel: nach dem Rechtsstand am Anschaffungstag";
    return "Regel: ohne Rechtsstand (degressiv ab 2006 höchstens das Dreifache des linearen "
           "Satzes und 30 %, davor das Doppelte und 20 %; Beträge bis 410,00 EUR ohne Plan)";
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
           ", " + memoText(request, rows) + "\n" + ruleText(request) + "\nGedruckt am " +
           DayText(printedOn);
}
