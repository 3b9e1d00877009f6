#include "register/asset_disposal.h"

#include <QDate>

std::optional<std::string> DisposalRefusal(const Asset& asset, const Disposal& disposal) {
    const QDate date(disposal.date / 10000, disposal.date / 100 % 100, disposal.date % 100);
    if (!date.isValid())
        return "Das Datum des Abgangs ist kein gültiger Tag.";
    if (disposal.date < asset.acquired)
        return "Der Abgang liegt vor der Anschaffung.";
    if (asset.takeover && disposal.date / 10000 <= asset.takeover->year)
        return "Der Abgang liegt vor der Übernahme in das Verzeichnis (31.12." +
               std::to_string(asset.takeover->year) + ").";
    if (disposal.proceeds < 0)
        return "Der Erlös darf nicht negativ sein.";
    return std::nullopt;
}
