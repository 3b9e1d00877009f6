#include "register/asset_resolution.h"

#include "register/asset_group.h"
#include "register/asset_words.h"
#include "register_test_support.h"

#include <QTest>

Q_DECLARE_METATYPE(AssetRequest)
Q_DECLARE_METATYPE(PoolChoice)

namespace {

AssetRequest With(AssetRequest request, void (*change)(AssetRequest&)) {
    change(request);
    return request;
}

} // namespace

class TestAssetResolution : public QObject {
    Q_OBJECT
private slots:
    void groupFromTableNumber_data();
    void groupFromTableNumber();
    void resolves_data();
    void resolves();
    void takeoverOffPlanWarnsWithThePlannedValue();
    void settingsAreCopiedIntoTheAsset();
};

void TestAssetResolution::groupFromTableNumber_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("group");
    QTest::newRow("Pkw 4.2.1") << "4.2.1"
                               << "kfz";
    QTest::newRow("Lkw 4.2.3") << "4.2.3"
                               << "kfz";
    QTest::newRow("Computer 6.14.3.2") << "6.14.3.2"
                                       << "buero";
    QTest::newRow("Büromöbel 6.15") << "6.15"
                                    << "beweglich";
    QTest::newRow("4.20 is not 4.2.x") << "4.20"
                                       << "beweglich";
    QTest::newRow("empty") << ""
                           << "beweglich";
}

void TestAssetResolution::groupFromTableNumber() {
    QFETCH(QString, number);
    QFETCH(QString, group);
    QCOMPARE(QString::fromUtf8(GroupWord(GroupForTableNumber(number.toStdString()))), group);
}

// Each accepted row gives kind, basis, months and the declining cap (empty for
// straight-line); each refused row a part of the German reason.
void TestAssetResolution::resolves_data() {
    QTest::addColumn<AssetRequest>("request");
    QTest::addColumn<PoolChoice>("choice");
    QTest::addColumn<bool>("deduction");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("basis");
    QTest::addColumn<int>("months");
    QTest::addColumn<QString>("cap");

    const PoolChoice open = PoolChoice::Open;
    const PoolChoice chosen = PoolChoice::Chosen;
    const PoolChoice declined = PoolChoice::Declined;
    using K = RequestedKind;

    // § 7 Abs. 2 EStG by date: 3×/30 % from 07/2025, none in 2023, 2×/20 % 04–12/2024.
    QTest::newRow("declining 07/2025 3x 30 %")
        << Request("Maschine", 20250701, 1000000, K::Default, 10) << open << true << ""
        << "afa"
        << "10000.00" << 120 << "300/1000";
    QTest::newRow("declining 04/2024 2x 20 %")
        << Request("Maschine", 20240401, 1000000, K::Default, 10) << open << true << ""
        << "afa"
        << "10000.00" << 120 << "200/1000";
    QTest::newRow("no declining in 2023")
        << Request("Maschine", 20230615, 1000000, K::Default, 10) << open << true << ""
        << "afa"
        << "10000.00" << 120 << "";
    QTest::newRow("straight-line chosen")
        << With(Request("Maschine", 20250701, 1000000, K::Ordinary, 10),
                [](AssetRequest& r) { r.straightLine = true; })
        << open << true << ""
        << "afa"
        << "10000.00" << 120 << "";
    QTest::newRow("intangible always straight-line")
        << With(Request("Lizenz", 20250701, 1000000, K::Ordinary, 5),
                [](AssetRequest& r) { r.group = AssetGroup::Intangible; })
        << open << true << ""
        << "afa"
        << "10000.00" << 60 << "";
    QTest::newRow("ordinary without useful life")
        << Request("Maschine", 20250701, 1000000) << open << true << "Nutzungsdauer fehlt"
        << ""
        << "" << 0 << "";
    QTest::newRow("immovable refused") << With(Request("Halle", 20250701, 1000000, K::Ordinary, 33),
                                               [](AssetRequest& r) { r.immovable = true; })
                                       << open << true << "Unbewegliche"
                                       << ""
                                       << "" << 0 << "";
    QTest::newRow("zero amount refused")
        << Request("Nichts", 20250701, 0, K::Ordinary, 3) << open << true << "Betrag"
        << ""
        << "" << 0 << "";
    QTest::newRow("30 February refused")
        << Request("Nichts", 20250230, 100, K::Ordinary, 3) << open << true << "kein gültiger Tag"
        << ""
        << "" << 0 << "";

    // § 6 Abs. 2 EStG: the limit of the date, on the net amount.
    QTest::newRow("GWG 2018 at 800.00")
        << Request("Stuhl", 20250301, 80000, K::LowValue) << open << true << ""
        << "gwg"
        << "800.00" << 12 << "";
    QTest::newRow("GWG 2018 at 800.01") << Request("Stuhl", 20250301, 80001, K::LowValue) << open
                                        << true << "über der GWG-Grenze von 800,00 EUR"
                                        << ""
                                        << "" << 0 << "";
    QTest::newRow("GWG 2017 at 410.00")
        << Request("Stuhl", 20171231, 41000, K::LowValue) << open << true << ""
        << "gwg"
        << "410.00" << 12 << "";
    QTest::newRow("GWG 2017 at 410.01") << Request("Stuhl", 20171231, 41001, K::LowValue) << open
                                        << true << "GWG-Grenze von 410,00 EUR"
                                        << ""
                                        << "" << 0 << "";
    QTest::newRow("GWG 2009 at 150.00")
        << Request("Stuhl", 20090505, 15000, K::LowValue) << open << true << ""
        << "gwg"
        << "150.00" << 12 << "";
    QTest::newRow("GWG 2009 at 150.01 is in the compulsory pool")
        << Request("Stuhl", 20090505, 15001, K::LowValue) << open << true << "Sammelposten"
        << ""
        << "" << 0 << "";
    QTest::newRow("GWG 2001 at 409.03")
        << Request("Stuhl", 20010505, 40903, K::LowValue) << open << true << ""
        << "gwg"
        << "409.03" << 12 << "";
    QTest::newRow("GWG 2001 at 409.04") << Request("Stuhl", 20010505, 40904, K::LowValue) << open
                                        << true << "GWG-Grenze von 409,03 EUR"
                                        << ""
                                        << "" << 0 << "";
    QTest::newRow("GWG from gross 952.00 at 19 % is 800.00 net")
        << With(Request("Stuhl", 20250301, 95200, K::LowValue),
                [](AssetRequest& r) { r.gross = true; })
        << open << true << ""
        << "gwg"
        << "800.00" << 12 << "";
    QTest::newRow("GWG from gross 952.01 is 800.01 net")
        << With(Request("Stuhl", 20250301, 95201, K::LowValue),
                [](AssetRequest& r) { r.gross = true; })
        << open << true << "GWG-Grenze"
        << ""
        << "" << 0 << "";
    QTest::newRow("GWG intangible refused")
        << With(Request("Lizenz", 20250301, 50000, K::LowValue),
                [](AssetRequest& r) { r.group = AssetGroup::Intangible; })
        << open << true << "bewegliche"
        << ""
        << "" << 0 << "";
    QTest::newRow("GWG software up to the limit counts as movable")
        << With(Request("Programm", 20250301, 50000, K::LowValue),
                [](AssetRequest& r) {
                    r.group = AssetGroup::Intangible;
                    r.software = true;
                })
        << open << true << ""
        << "gwg"
        << "500.00" << 12 << "";

    // No input-tax deduction (§ 9b EStG): basis gross, limits on net.
    QTest::newRow("without deduction GWG 800.00 net has basis 952.00")
        << Request("Stuhl", 20250301, 80000, K::LowValue) << open << false << ""
        << "gwg"
        << "952.00" << 12 << "";
    QTest::newRow("without deduction ordinary from gross 1190.00 at 19 %")
        << With(Request("Maschine", 20230301, 119000, K::Ordinary, 5),
                [](AssetRequest& r) { r.gross = true; })
        << open << false << ""
        << "afa"
        << "1190.00" << 60 << "";
    QTest::newRow("without deduction in 2020's 16 %")
        << Request("Maschine", 20201001, 100000, K::Ordinary, 5) << open << false << ""
        << "afa"
        << "1160.00" << 60 << "250/1000";

    // § 6 Abs. 2a EStG: the band 250.01–1,000.00 (150.01 before 2018).
    QTest::newRow("pool year: band item goes into the pool")
        << Request("Regal", 20240610, 25001) << chosen << true << ""
        << "sammelposten"
        << "250.01" << 60 << "";
    QTest::newRow("pool year: GWG refused for a band item")
        << Request("Regal", 20240610, 25001, K::LowValue) << chosen << true
        << "Sammelposten gebildet"
        << ""
        << "" << 0 << "";
    QTest::newRow("pool year: ordinary refused for a band item")
        << Request("Regal", 20240610, 100000, K::Ordinary, 5) << chosen << true
        << "Sammelposten gebildet"
        << ""
        << "" << 0 << "";
    QTest::newRow("pool year: 250.00 may still be a GWG")
        << Request("Regal", 20240610, 25000, K::LowValue) << chosen << true << ""
        << "gwg"
        << "250.00" << 12 << "";
    QTest::newRow("pool year: 1000.01 is ordinary")
        << Request("Regal", 20240610, 100001, K::Default, 5) << chosen << true << ""
        << "afa"
        << "1000.01" << 60 << "200/1000";
    QTest::newRow("pool 2015 band starts above 150.00")
        << Request("Regal", 20150610, 15001, K::Pool) << chosen << true << ""
        << "sammelposten"
        << "150.01" << 60 << "";
    QTest::newRow("pool refused below the band")
        << Request("Regal", 20240610, 25000, K::Pool) << chosen << true << "über 250,00 EUR"
        << ""
        << "" << 0 << "";
    QTest::newRow("pool refused where the year declined it")
        << Request("Regal", 20240610, 50000, K::Pool) << declined << true << "keinen Sammelposten"
        << ""
        << "" << 0 << "";
    QTest::newRow("pool refused before 2008")
        << Request("Regal", 20071231, 50000, K::Pool) << open << true << "ab dem 01.01.2008"
        << ""
        << "" << 0 << "";
    QTest::newRow("pool compulsory in 2008")
        << Request("Regal", 20080101, 50000, K::Default, 5) << open << true << ""
        << "sammelposten"
        << "500.00" << 60 << "";
    QTest::newRow("pool year: the band is tested on net without deduction")
        << Request("Regal", 20240610, 100000) << chosen << false << ""
        << "sammelposten"
        << "1190.00" << 60 << "";

    // BMF-Schreiben vom 22.02.2022: one year for computers and software from 2021.
    QTest::newRow("computer 2021 one year")
        << With(Request("Notebook", 20210310, 150000, K::OneYear),
                [](AssetRequest& r) { r.tableNumber = "6.14.3.2"; })
        << open << true << ""
        << "einjahr"
        << "1500.00" << 12 << "";
    QTest::newRow("computer 2020 refused")
        << With(Request("Notebook", 20201231, 150000, K::OneYear),
                [](AssetRequest& r) { r.tableNumber = "6.14.3.2"; })
        << open << true << "ab dem 01.01.2021"
        << ""
        << "" << 0 << "";
    QTest::newRow("software flag 2023 one year")
        << With(Request("Programm", 20230310, 150000, K::OneYear),
                [](AssetRequest& r) {
                    r.software = true;
                    r.group = AssetGroup::Intangible;
                })
        << open << true << ""
        << "einjahr"
        << "1500.00" << 12 << "";
    QTest::newRow("one year refused for a desk")
        << With(Request("Schreibtisch", 20230310, 150000, K::OneYear),
                [](AssetRequest& r) { r.tableNumber = "6.15"; })
        << open << true << "nur für Computerhardware"
        << ""
        << "" << 0 << "";

    // § 7 Abs. 2a EStG: electric vehicles acquired 01.07.2025–31.12.2027.
    QTest::newRow("electric 01.07.2025") << With(Request("E-Auto", 20250701, 4000000, K::Electric),
                                                 [](AssetRequest& r) { r.tableNumber = "4.2.1"; })
                                         << open << true << ""
                                         << "elektro"
                                         << "40000.00" << 72 << "";
    QTest::newRow("electric 31.12.2027") << With(Request("E-Auto", 20271231, 4000000, K::Electric),
                                                 [](AssetRequest& r) { r.tableNumber = "4.2.1"; })
                                         << open << true << ""
                                         << "elektro"
                                         << "40000.00" << 72 << "";
    QTest::newRow("electric 30.06.2025 refused")
        << With(Request("E-Auto", 20250630, 4000000, K::Electric),
                [](AssetRequest& r) { r.tableNumber = "4.2.1"; })
        << open << true << "01.07.2025 bis 31.12.2027"
        << ""
        << "" << 0 << "";
    QTest::newRow("electric 01.01.2028 refused")
        << With(Request("E-Auto", 20280101, 4000000, K::Electric),
                [](AssetRequest& r) { r.tableNumber = "4.2.1"; })
        << open << true << "01.07.2025 bis 31.12.2027"
        << ""
        << "" << 0 << "";
    QTest::newRow("electric outside the vehicles refused")
        << Request("E-Gabelstapler", 20250901, 4000000, K::Electric) << open << true
        << "Gruppe Kraftfahrzeuge"
        << ""
        << "" << 0 << "";

    // Takeovers: a book value on 31 December, the months left follow.
    QTest::newRow("takeover of a GWG refused")
        << With(Request("Stuhl", 20200301, 50000, K::LowValue),
                [](AssetRequest& r) {
                    r.takeover = Takeover{2022, 0};
                })
        << open << true << "nur Anlagen mit Abschreibung nach Plan"
        << ""
        << "" << 0 << "";
    QTest::newRow("takeover before the acquisition refused")
        << With(Request("Maschine", 20200301, 500000, K::Ordinary, 5),
                [](AssetRequest& r) {
                    r.takeover = Takeover{2019, 100000};
                })
        << open << true << "vor der Anschaffung"
        << ""
        << "" << 0 << "";
    QTest::newRow("takeover above the basis refused")
        << With(Request("Maschine", 20200301, 500000, K::Ordinary, 5),
                [](AssetRequest& r) {
                    r.takeover = Takeover{2021, 500001};
                })
        << open << true << "zwischen 0,00 EUR"
        << ""
        << "" << 0 << "";
    QTest::newRow("takeover after the life with a book value refused")
        << With(Request("Maschine", 20200101, 500000, K::Ordinary, 2),
                [](AssetRequest& r) {
                    r.straightLine = true;
                    r.takeover = Takeover{2022, 10000};
                })
        << open << true << "abgelaufen"
        << ""
        << "" << 0 << "";
    QTest::newRow("takeover of a band item ignores the pool year")
        << With(Request("Regal", 20240610, 50000, K::Default, 5),
                [](AssetRequest& r) {
                    r.straightLine = true;
                    r.takeover = Takeover{2024, 45000};
                })
        << chosen << true << ""
        << "afa"
        << "500.00" << 60 << "";
}

void TestAssetResolution::resolves() {
    QFETCH(AssetRequest, request);
    QFETCH(PoolChoice, choice);
    QFETCH(bool, deduction);
    QFETCH(QString, refusal);
    RegisterSettings settings;
    settings.inputTaxDeduction = deduction;
    const AssetResolution resolution = ResolveAsset(request, settings, ShippedLawTable(), choice);
    if (!refusal.isEmpty()) {
        QVERIFY2(!resolution.asset, "accepted, expected a refusal");
        QVERIFY2(QString::fromStdString(resolution.refusal).contains(refusal),
                 resolution.refusal.c_str());
        return;
    }
    QVERIFY2(resolution.asset, resolution.refusal.c_str());
    QFETCH(QString, kind);
    QFETCH(QString, basis);
    QFETCH(int, months);
    QFETCH(QString, cap);
    const Asset& asset = *resolution.asset;
    QCOMPARE(QString::fromUtf8(KindWord(asset.kind)), kind);
    QCOMPARE(Amount(asset.basis), basis);
    QCOMPARE(asset.rule.usefulLifeMonths, months);
    const QString capText =
        asset.rule.factor.num == 0
            ? QString()
            : QStringLiteral("%1/%2").arg(asset.rule.cap.num).arg(asset.rule.cap.den);
    QCOMPARE(capText, cap);
    QVERIFY(!asset.lawRule.empty());
    QVERIFY(!asset.lawSource.empty());
}

void TestAssetResolution::takeoverOffPlanWarnsWithThePlannedValue() {
    // 12,000.00 over 3 years straight-line from 03/2022: 3,333.33 in 2022 and
    // 4,000.00 in 2023 leave 4,666.67 on 31.12.2023.
    AssetRequest request = Request("Lizenz", 20220315, 1200000, RequestedKind::Ordinary, 3);
    request.group = AssetGroup::Intangible;
    request.takeover = Takeover{2023, 466667};
    AssetResolution onPlan = ResolveAsset(request, {}, ShippedLawTable(), PoolChoice::Open);
    QVERIFY(onPlan.asset);
    QVERIFY(onPlan.warnings.empty());

    request.takeover = Takeover{2023, 500000};
    AssetResolution offPlan = ResolveAsset(request, {}, ShippedLawTable(), PoolChoice::Open);
    QVERIFY(offPlan.asset);
    QCOMPARE(offPlan.warnings.size(), std::size_t{1});
    const QString warning = QString::fromStdString(offPlan.warnings.front());
    QVERIFY2(warning.contains("planmäßigen Buchwert 4.666,67 EUR"), qPrintable(warning));
    QVERIFY2(warning.contains("14 Monate"), qPrintable(warning));
}

void TestAssetResolution::settingsAreCopiedIntoTheAsset() {
    RegisterSettings settings;
    settings.inputTaxDeduction = false;
    settings.disposalMonthCounts = false;
    const AssetResolution resolution =
        ResolveAsset(Request("Maschine", 20230301, 100000, RequestedKind::Ordinary, 5), settings,
                     ShippedLawTable(), PoolChoice::Open);
    QVERIFY(resolution.asset);
    QVERIFY(!resolution.asset->inputTaxDeduction);
    QVERIFY(!resolution.asset->disposalMonthCounts);
    QCOMPARE(resolution.asset->vat, Cents{19000});
    QVERIFY(!resolution.makesPoolChoice);
}

QTEST_GUILESS_MAIN(TestAssetResolution)
#include "tst_asset_resolution.moc"
