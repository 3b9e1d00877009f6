/*
 * Tests two pool rules: PoolChoiceRefusal, which decides with the shipped law table whether
 * choosing or dropping the pool in a year is allowed given the assets, and PoolRelease with
 * PoolBookValueAfter, which spread a pool total over five years. Assets are built through the
 * shared test support and given inventory numbers so refusals can name them. choice expects no
 * answer when the expected refusal is empty and otherwise an answer containing that text; release
 * checks all five years and requires nothing to be released outside them.
 */
#include "register/pool_choice.h"
#include "register/pool_release.h"

#include "register_test_support.h"

#include <QTest>

using Assets = std::vector<Asset>;
// Registered so a whole asset list can be one data column for QFETCH.
Q_DECLARE_METATYPE(Assets)

namespace {

// Refusals list each asset by its inventory number first, e.g. A-0002.
Asset Numbered(Asset asset, const char* inventory) {
    asset.inventory = inventory;
    return asset;
}

// Resolved with PoolChoice::Chosen so the item already sits in the pool; the drop case uses it to
// show that such items block dropping.
Asset PoolItem(RegisterDay day, Cents net) {
    return Numbered(Resolved(Request("Regal", day, net, RequestedKind::Pool), PoolChoice::Chosen),
                    "A-0001");
}

} // namespace

class TestPool : public QObject {
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void release_data();
    void release();
};

void TestPool::choice_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<bool>("choose");
    QTest::addColumn<Assets>("assets");
    QTest::addColumn<QString>("refusal"); // empty: allowed

    // gwg300 and ordinary900 are the 2024 items the refusals name; gwg250 and ordinary1001 differ
    // by amount, intangible900 by group and gwg300Of2023 by year, and none of these four refuses
    // the choice.
    const Asset gwg300 =
        Numbered(Resolved(Request("Stuhl", 20240301, 30000, RequestedKind::LowValue)), "A-0002");
    const Asset gwg250 =
        Numbered(Resolved(Request("Lampe", 20240301, 25000, RequestedKind::LowValue)), "A-0003");
    const Asset ordinary900 = Numbered(
        Resolved(Request("Drucker", 20240301, 90000, RequestedKind::Ordinary, 3)), "A-0004");
    const Asset ordinary1001 = Numbered(
        Resolved(Request("Tisch", 20240301, 100001, RequestedKind::Ordinary, 13)), "A-0005");
    AssetRequest licence = Request("Lizenz", 20240301, 90000, RequestedKind::Ordinary, 3);
    licence.group = AssetGroup::Intangible;
    const Asset intangible900 = Numbered(Resolved(licence), "A-0006");
    const Asset gwg300Of2023 =
        Numbered(Resolved(Request("Stuhl", 20230301, 30000, RequestedKind::LowValue)), "A-0007");

    QTest::newRow("choose with no items") << 2024 << true << Assets{} << "";
    QTest::newRow("choose refused: a GWG of 300.00 in the band")
        << 2024 << true << Assets{gwg300} << "A-0002 „Stuhl“ (gwg, 300,00 EUR netto)";
    QTest::newRow("choose refused: an ordinary printer of 900.00")
        << 2024 << true << Assets{ordinary900} << "A-0004 „Drucker“ (afa";
    QTest::newRow("choose allowed: GWG of 250.00 below the band")
        << 2024 << true << Assets{gwg250} << "";
    QTest::newRow("choose allowed: ordinary above 1,000.00")
        << 2024 << true << Assets{ordinary1001} << "";
    QTest::newRow("choose allowed: an intangible is not movable")
        << 2024 << true << Assets{intangible900} << "";
    QTest::newRow("choose allowed: band items of another year")
        << 2024 << true << Assets{gwg300Of2023} << "";
    // These year cases pass no assets, so each refusal comes from the year alone.
    QTest::newRow("choose before 2008 refused") << 2007 << true << Assets{} << "ab dem 01.01.2008";
    QTest::newRow("choose in 2009 is what the law asks") << 2009 << true << Assets{} << "";
    QTest::newRow("drop in 2009 refused") << 2009 << false << Assets{} << "vorgeschrieben";
    // Dropping is refused only by items already in the pool; a GWG in the band does not block it.
    QTest::newRow("drop with no items") << 2024 << false << Assets{gwg300} << "";
    QTest::newRow("drop refused while items are in the pool")
        << 2024 << false << Assets{PoolItem(20240601, 50000)} << "solange Anlagen in ihm stehen";
    // Seven equal entries: five are named and the other 7 − 5 = 2 are only counted.
    QTest::newRow("refusal names five and counts the rest")
        << 2024 << true << Assets(7, gwg300) << "und 2 weitere";
}

void TestPool::choice() {
    QFETCH(int, year);
    QFETCH(bool, choose);
    QFETCH(Assets, assets);
    QFETCH(QString, refusal);
    const std::optional<std::string> answer =
        PoolChoiceRefusal(year, choose, assets, ShippedLawTable());
    if (refusal.isEmpty()) {
        // On failure the unexpected refusal text is printed.
        QVERIFY2(!answer, answer ? answer->c_str() : "");
        return;
    }
    QVERIFY(answer);
    QVERIFY2(QString::fromStdString(*answer).contains(refusal), answer->c_str());
}

// § 6 Abs. 2a Satz 2 EStG: one fifth a year, the fifth year the rest.
void TestPool::release_data() {
    QTest::addColumn<Cents>("total");
    QTest::addColumn<QStringList>("releases");
    QTest::addColumn<QStringList>("bookValues");
    // 179,999 / 5 = 35,999.8 rounds to 360.00 a year; four years take 1,440.00 and the fifth the
    // rest, 359.99, and each book value is the total less the releases so far.
    QTest::newRow("1,799.99: 360.00 four times, 359.99")
        << Cents{179999} << QStringList{"360.00", "360.00", "360.00", "360.00", "359.99"}
        << QStringList{"1439.99", "1079.99", "719.99", "359.99", "0.00"};
    // 100,003 / 5 = 20,000.6 rounds up to 200.01, four of them take 800.04, so the fifth gets
    // 199.99.
    QTest::newRow("1,000.03: 200.01 four times, 199.99")
        << Cents{100003} << QStringList{"200.01", "200.01", "200.01", "200.01", "199.99"}
        << QStringList{"800.02", "600.01", "400.00", "199.99", "0.00"};
    // 2 / 5 = 0.4 rounds to 0.00, so all of the 0.02 waits for the fifth year.
    QTest::newRow("0.02: 0.00 four times, 0.02")
        << Cents{2} << QStringList{"0.00", "0.00", "0.00", "0.00", "0.02"}
        << QStringList{"0.02", "0.02", "0.02", "0.02", "0.00"};
}

void TestPool::release() {
    QFETCH(Cents, total);
    QFETCH(QStringList, releases);
    QFETCH(QStringList, bookValues);
    QStringList gotReleases;
    QStringList gotBooks;
    // Indexes 0 to 4 are the five years; the book value after index 4 must be 0.00.
    for (int index = 0; index < 5; ++index) {
        gotReleases << Amount(PoolRelease(total, index));
        gotBooks << Amount(PoolBookValueAfter(total, index));
    }
    QCOMPARE(gotReleases, releases);
    QCOMPARE(gotBooks, bookValues);
    // Indexes outside 0 to 4 must release nothing.
    QCOMPARE(PoolRelease(total, 5), Cents{0});
    QCOMPARE(PoolRelease(total, -1), Cents{0});
}

QTEST_GUILESS_MAIN(TestPool)
#include "tst_pool.moc"
