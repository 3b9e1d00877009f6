#include "register/asset_plan.h"
#include "register/year_report.h"

#include "register_test_support.h"

#include <QTest>

#include <map>
#include <random>

namespace {

constexpr int kRegisters = 2500;
constexpr int kLastYear = 2040;

// A register drawn from `random`: assets of every kind, some taken over, some
// disposed of, with both settings; entered through the resolution, so only
// assets the law allows.
std::vector<Asset> RandomRegister(std::mt19937_64& random) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::map<int, PoolChoice> choices;
    std::vector<Asset> assets;
    const int count = pick(1, 8);
    for (int i = 0; i < count; ++i) {
        const int year = pick(2008, 2027);
        AssetRequest request;
        request.name = "Anlage";
        request.acquired = year * 10000 + pick(1, 12) * 100 + pick(1, 28);
        const int size = pick(0, 2);
        request.amount = size == 0   ? pick(1, 150000)
                         : size == 1 ? pick(1, 10000000)
                                     : pick(1, 2000000000);
        request.gross = pick(0, 3) == 0;
        request.kind = static_cast<RequestedKind>(pick(0, 5));
        request.years = pick(1, 15);
        const char* numbers[] = {"", "4.2.1", "6.14.3.2", "6.15"};
        request.tableNumber = numbers[pick(0, 3)];
        if (pick(0, 4) == 0)
            request.group = AssetGroup::Intangible;
        request.software = pick(0, 9) == 0;
        request.straightLine = pick(0, 2) == 0;
        request.memo = pick(0, 2) == 0;
        RegisterSettings settings;
        settings.inputTaxDeduction = pick(0, 3) != 0;
        settings.disposalMonthCounts = pick(0, 1) == 0;
        auto choice = choices.try_emplace(year, static_cast<PoolChoice>(pick(0, 2))).first;
        if (pick(0, 6) == 0) {
            const int takeoverYear = year + pick(0, 5);
            AssetResolution plain =
                ResolveAsset(request, settings, ShippedLawTable(), choice->second);
            if (!plain.asset)
                continue;
            const Cents planned = PlannedBookValueAtEndOf(*plain.asset, takeoverYear);
            const Cents book =
                pick(0, 1) == 0
                    ? planned
                    : std::uniform_int_distribution<Cents>(0, plain.asset->basis)(random);
            request.takeover = Takeover{takeoverYear, book};
        }
        AssetResolution resolution =
            ResolveAsset(request, settings, ShippedLawTable(), choice->second);
        if (!resolution.asset)
            continue;
        if (resolution.makesPoolChoice)
            choice->second = PoolChoice::Chosen;
        Asset asset = *resolution.asset;
        asset.id = static_cast<std::int64_t>(assets.size()) + 1;
        asset.inventory = "A-" + std::to_string(asset.id);
        if (pick(0, 2) == 0) {
            const int from = FirstRegisterYear(asset);
            const int disposalYear = from + pick(0, 10);
            const RegisterDay date = disposalYear * 10000 + pick(1, 12) * 100 + pick(1, 28);
            if (date >= asset.acquired)
                asset.disposal = Disposal{date, static_cast<DisposalKind>(pick(0, 3)),
                                          pick(0, 1) ? 0 : pick(0, 5000000)};
        }
        assets.push_back(std::move(asset));
    }
    return assets;
}

// The asset in a line, for a failure's message.
QByteArray Described(const Asset& asset) {
    QByteArray text =
        "asset " + QByteArray::number(asset.id) + " kind " + QByteArray::number(int(asset.kind)) +
        " acquired " + QByteArray::number(asset.acquired) + " basis " +
        QByteArray::number(asset.basis) + " months " +
        QByteArray::number(asset.rule.usefulLifeMonths) + " factor " +
        QByteArray::number(asset.rule.factor.num) + " memo " + QByteArray::number(asset.memo);
    if (asset.takeover)
        text += " takeover " + QByteArray::number(asset.takeover->year) + " " +
                QByteArray::number(asset.takeover->bookValue);
    if (asset.disposal)
        text += " disposal " + QByteArray::number(asset.disposal->date) + " counts " +
                QByteArray::number(asset.disposalMonthCounts);
    return text;
}

} // namespace

class TestRegisterProperties : public QObject {
    Q_OBJECT
private slots:
    void identitiesHoldInEveryYearOfRandomRegisters();
};

void TestRegisterProperties::identitiesHoldInEveryYearOfRandomRegisters() {
    std::mt19937_64 random(20261217);
    for (int n = 0; n < kRegisters; ++n) {
        const std::vector<Asset> assets = RandomRegister(random);
        const QByteArray where = "register " + QByteArray::number(n);

        // Every asset accounts for its cost: depreciation, the value that
        // leaves with it and what stays on the books, and nothing negative.
        for (const Asset& asset : assets) {
            Cents accounted = 0;
            Cents bookEnd = 0;
            const std::vector<AssetYear> years = AssetYearsOf(asset, kLastYear);
            for (const AssetYear& year : years) {
                QVERIFY2(year.depreciation >= 0 && year.disposalValue >= 0 && year.bookEnd >= 0,
                         (where + " " + Described(asset) + " year " + QByteArray::number(year.year))
                             .constData());
                accounted += year.depreciation + year.disposalValue;
                bookEnd = year.bookEnd;
            }
            QVERIFY2(years.empty() || accounted + bookEnd == AccountedCost(asset),
                     (where + " " + Described(asset)).constData());
        }

        std::optional<YearReport> previous;
        std::map<int, Cents> released;
        for (int year = 2008; year <= kLastYear; ++year) {
            YearReport report = ComputeYearReport(assets, year, ShippedFormTable());
            const std::vector<std::string> faults = ReportIdentityFaults(report);
            QVERIFY2(faults.empty(), (where + " " + QByteArray::number(year) + ": " +
                                      QByteArray::fromStdString(faults.empty() ? "" : faults[0]))
                                         .constData());
            for (const PoolYearFigures& pool : report.pools)
                released[pool.formedIn] += pool.release;
            if (previous) {
                // The year starts where the last one ended, plus the assets
                // taken over on its 1 January with their book values.
                SpiegelLine opened;
                for (const Asset& asset : assets)
                    if (asset.takeover && FirstRegisterYear(asset) == year &&
                        !(asset.disposal && asset.disposal->date / 10000 < year)) {
                        opened.costStart += asset.basis;
                        opened.depreciationStart += asset.basis - asset.takeover->bookValue;
                        opened.bookStart += asset.takeover->bookValue;
                    }
                QCOMPARE(report.spiegelTotal.costStart,
                         previous->spiegelTotal.costEnd + opened.costStart);
                QCOMPARE(report.spiegelTotal.depreciationStart,
                         previous->spiegelTotal.depreciationEnd + opened.depreciationStart);
                QCOMPARE(report.spiegelTotal.bookStart,
                         previous->spiegelTotal.bookEnd + opened.bookStart);
                std::map<std::int64_t, Cents> endOfPrevious;
                for (const RegisterRow& row : previous->rows)
                    endOfPrevious[row.asset->id] = row.figures.bookEnd;
                for (const RegisterRow& row : report.rows) {
                    const auto found = endOfPrevious.find(row.asset->id);
                    if (found != endOfPrevious.end())
                        QCOMPARE(row.figures.bookStart, found->second);
                }
            }
            previous = std::move(report);
        }
        // A pool releases exactly its total over its five years.
        std::map<int, Cents> totals;
        for (const Asset& asset : assets)
            if (asset.kind == AssetKind::Pool)
                totals[asset.acquired / 10000] += asset.basis;
        for (const auto& [formed, total] : totals)
            if (formed + 4 <= kLastYear)
                QCOMPARE(released[formed], total);
    }
}

QTEST_GUILESS_MAIN(TestRegisterProperties)
#include "tst_register_properties.moc"
