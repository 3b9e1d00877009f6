// The postings made from a year's figures, one table row per kind of asset.
#include "register/export/year_postings.h"

#include <QTest>

namespace {

struct Expected {
    int date;
    AccountPurpose debit;
    AccountPurpose credit;
    Cents amount;
    const char* text;
};

} // namespace

Q_DECLARE_METATYPE(AssetYearFigures)
Q_DECLARE_METATYPE(std::vector<Expected>)

class TestYearPostings : public QObject {
    Q_OBJECT
private slots:
    void postsEachKind_data();
    void postsEachKind();
    void poolsAreReleasedOnTheYearsEnd();
};

void TestYearPostings::postsEachKind_data() {
    QTest::addColumn<AssetYearFigures>("asset");
    QTest::addColumn<bool>("lowValue");
    QTest::addColumn<std::vector<Expected>>("expected");
    using P = AccountPurpose;
    const auto asset = [](AssetKind kind, Cents afa, std::optional<RegisterDay> disposal = {},
                          Cents value = 0, Cents proceeds = 0) {
        return AssetYearFigures{"A-0001", "Gerät", AssetGroup::Vehicles, kind, afa, disposal,
                                value,    proceeds};
    };
    QTest::newRow("ordinary: AfA on 31 December")
        << asset(AssetKind::Ordinary, 16667) << true
        << std::vector<Expected>{{20251231, P::Depreciation, P::Asset, 16667, "AfA Gerät"}};
    QTest::newRow("no AfA, no posting")
        << asset(AssetKind::Ordinary, 0) << true << std::vector<Expected>{};
    QTest::newRow("sold at a gain: both on the disposal day")
        << asset(AssetKind::Ordinary, 333333, 20250815, 1541667, 1600000) << true
        << std::vector<Expected>{
               {20250815, P::Depreciation, P::Asset, 333333, "AfA Gerät"},
               {20250815, P::BookValueGain, P::Asset, 1541667, "Restbuchwert Abgang Gerät"}};
    QTest::newRow("proceeds equal to the book value: no loss")
        << asset(AssetKind::Ordinary, 100, 20250301, 5000, 5000) << true
        << std::vector<Expected>{
               {20250301, P::Depreciation, P::Asset, 100, "AfA Gerät"},
               {20250301, P::BookValueGain, P::Asset, 5000, "Restbuchwert Abgang Gerät"}};
    QTest::newRow("scrapped one cent short: a loss")
        << asset(AssetKind::Ordinary, 0, 20250101, 5000, 4999) << true
        << std::vector<Expected>{
               {20250101, P::BookValueLoss, P::Asset, 5000, "Restbuchwert Abgang Gerät"}};
    QTest::newRow("GWG written off")
        << asset(AssetKind::LowValue, 72000) << true
        << std::vector<Expected>{
               {20251231, P::LowValueWriteOff, P::LowValueAsset, 72000, "GWG Gerät"}};
    QTest::newRow("GWG left out when not asked for")
        << asset(AssetKind::LowValue, 72000) << false << std::vector<Expected>{};
    QTest::newRow("pool item: its pool posts, it does not")
        << asset(AssetKind::Pool, 0, 20250601, 0, 30000) << true << std::vector<Expected>{};
    QTest::newRow("one-year computer: AfA, not GWG")
        << asset(AssetKind::OneYear, 129900) << true
        << std::vector<Expected>{{20251231, P::Depreciation, P::Asset, 129900, "AfA Gerät"}};
}

void TestYearPostings::postsEachKind() {
    QFETCH(AssetYearFigures, asset);
    QFETCH(bool, lowValue);
    QFETCH(std::vector<Expected>, expected);
    const std::vector<Posting> postings = PostingsOfYear({asset}, {}, {2025, lowValue});
    QCOMPARE(postings.size(), expected.size());
    for (size_t i = 0; i < postings.size(); ++i) {
        QCOMPARE(postings[i].date, expected[i].date);
        QCOMPARE(postings[i].debit, (AccountRef{expected[i].debit, AssetGroup::Vehicles}));
        QCOMPARE(postings[i].credit, (AccountRef{expected[i].credit, AssetGroup::Vehicles}));
        QCOMPARE(postings[i].amount, expected[i].amount);
        QCOMPARE(QString::fromStdString(postings[i].text), QString::fromUtf8(expected[i].text));
        QCOMPARE(postings[i].document, std::string("A-0001"));
    }
}

void TestYearPostings::poolsAreReleasedOnTheYearsEnd() {
    const std::vector<Posting> postings =
        PostingsOfYear({}, {{2025, 37000}, {2020, 0}, {2021, 20000}}, {2025, true});
    QCOMPARE(postings.size(), size_t(2));
    QCOMPARE(postings[0].date, 20251231);
    QCOMPARE(postings[0].debit.purpose, AccountPurpose::PoolRelease);
    QCOMPARE(postings[0].credit.purpose, AccountPurpose::PoolAsset);
    QCOMPARE(postings[0].amount, Cents(37000));
    QCOMPARE(postings[0].document, std::string("SP-2025"));
    QCOMPARE(QString::fromStdString(postings[1].text), QString("Auflösung Sammelposten 2021"));
}

QTEST_GUILESS_MAIN(TestYearPostings)
#include "tst_year_postings.moc"
