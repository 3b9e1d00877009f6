#include "register/year_snapshot.h"

#include "register/asset_words.h"
#include "register/cent_arithmetic.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace {

void AppendFields(std::string& text, std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            text += '\t';
        text += field;
        first = false;
    }
    text += '\n';
}

std::string C(Cents amount) {
    return CanonicalCents(amount);
}

void AppendSpiegel(std::string& text, const std::string& name, const SpiegelLine& line) {
    AppendFields(text,
                 {"spiegel", name, C(line.costStart), C(line.costAdditions), C(line.costDisposals),
                  C(line.costEnd), C(line.depreciationStart), C(line.depreciationOfYear),
                  C(line.depreciationOnDisposals), C(line.depreciationEnd), C(line.bookStart),
                  C(line.bookDisposals), C(line.bookEnd)});
}

} // namespace

std::string YearSnapshotText(const YearReport& report) {
    std::string text;
    AppendFields(text, {"norvalo-jahr", "1", std::to_string(report.year)});
    for (const RegisterRow& row : report.rows) {
        const AssetYear& f = row.figures;
        AppendFields(text, {"anlage", std::to_string(row.asset->id),
                            std::string(KindWord(row.asset->kind)),
                            std::string(GroupWord(row.asset->group)), C(f.bookStart), C(f.addition),
                            C(f.depreciation), C(f.disposalValue), C(f.bookEnd),
                            f.proceeds ? C(*f.proceeds) : std::string("-"),
                            std::string(StatusWord(f.status))});
    }
    for (std::size_t i = 0; i < kGroupCount; ++i) {
        const std::string group(GroupWord(static_cast<AssetGroup>(i)));
        const AveuerGroupFigures& g = report.aveuerGroups[i];
        AppendFields(text, {"aveuer", group, C(g.cost), C(g.bookStart), C(g.additions),
                            C(g.special), C(g.depreciation), C(g.disposals), C(g.bookEnd)});
        AppendSpiegel(text, group, report.spiegelGroups[i]);
    }
    AppendSpiegel(text, "sammelposten", report.spiegelPools);
    AppendSpiegel(text, "summe", report.spiegelTotal);
    for (const PoolYearFigures& pool : report.pools)
        AppendFields(text, {"sammelposten", std::to_string(pool.formedIn), C(pool.total),
                            C(pool.bookStart), C(pool.release), C(pool.bookEnd)});
    const EuerLines& e = report.euer;
    AppendFields(text, {"euer", C(e.afaMovable), C(e.afaIntangible), C(e.lowValue),
                        C(e.poolRelease), C(e.disposalBookValues), C(e.proceeds)});
    for (const Asset* asset : report.lowValueList)
        AppendFields(text, {"gwg-verzeichnis", std::to_string(asset->id)});
    for (const KennzahlFigure& figure : report.kennzahlen)
        AppendFields(text, {"kennzahl", figure.field->form == TaxForm::Euer ? "EÜR" : "AVEÜR",
                            std::to_string(figure.field->kennzahl), C(figure.amount),
                            figure.field->checked ? "geprüft" : "ungeprüft"});
    return text;
}

std::string YearSnapshotHash(const std::string& snapshotText) {
    const QByteArray digest = QCryptographicHash::hash(
        QByteArrayView(snapshotText.data(), static_cast<qsizetype>(snapshotText.size())),
        QCryptographicHash::Sha256);
    return digest.toHex().toStdString();
}
