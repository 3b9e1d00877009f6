#include "app/register_handover.h"

#include <cmath>

namespace {

Cents ToCents(double euros) {
    return Cents(std::llround(euros * 100.0));
}

std::optional<RequestedKind> KindOf(const std::optional<WriteOffChoice>& choice) {
    if (!choice)
        return std::nullopt;
    switch (*choice) {
    case WriteOffChoice::Ordinary:
        return RequestedKind::Ordinary;
    case WriteOffChoice::LowValue:
        return RequestedKind::LowValue;
    case WriteOffChoice::Pool:
        return RequestedKind::Pool;
    }
    return std::nullopt;
}

} // namespace

AssetRequest RequestFromCalculator(const ScheduleRequest& shown, const std::string& name) {
    AssetRequest request;
    request.name = name;
    request.tableNumber = shown.assetNumber;
    request.acquired = shown.year * 10000 + shown.month * 100 + shown.day;
    // A gross amount goes over as typed, with the rate it was made net with,
    // so that the register makes it net (or keeps it, without input-tax
    // deduction) by its own rule.
    if (shown.vatPercent >= 0.0) {
        request.amount = ToCents(shown.grossAmount);
        request.gross = true;
        request.vatPercentHundredths = int(std::lround(shown.vatPercent * 100.0));
    } else {
        request.amount = ToCents(shown.amount);
    }
    request.years = shown.years;
    request.straightLine = shown.linear || shown.forceLinear;
    request.memo = shown.memo;
    request.software = shown.software;
    // The calculator writes an immovable asset off straight-line; the
    // register does not take it.
    request.immovable = shown.forceLinear;
    if (const auto kind = KindOf(shown.writeOff))
        request.kind = *kind;
    return request;
}
