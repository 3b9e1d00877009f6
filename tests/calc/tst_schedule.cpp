#include "calc/schedule.h"

#include <QTest>

#include <climits>
#include <cmath>
#include <limits>
#include <random>

using Table = QList<QStringList>;
Q_DECLARE_METATYPE(Table)

namespace {

Table tableOf(const std::vector<ScheduleRowTexts>& texts) {
    Table table;
    for (const ScheduleRowTexts& row : texts) {
        QStringList line;
        for (const std::string& cell : row)
            line << QString::fromStdString(cell);
        table << line;
    }
    return table;
}

// A list that records what the schedule does to it.
class RecordingList : public ScheduleList {
public:
    Table rows;
    QStringList headings;
    int extendedStyleCalls = 0;

    void addGridLinesAndFullRowSelect() override { ++extendedStyleCalls; }
    int columnCount() const override { return static_cast<int>(headings.size()); }
    void insertColumn(int index, const ScheduleColumn& column) override {
        headings.insert(index, QString::fromUtf8(column.heading));
    }
    void deleteAllRows() override { rows.clear(); }
    void appendRow(const ScheduleRowTexts& texts) override { rows << tableOf({texts}).front(); }
};

} // namespace

class TestSchedule : public QObject {
    Q_OBJECT
private slots:
    void showsTheSchedule_data();
    void showsTheSchedule();
    void rowCounts_data();
    void rowCounts();
    void uncomputableSchedulesLeaveTheListAlone_data();
    void uncomputableSchedulesLeaveTheListAlone();
    void largeFiniteAmountsStillGiveASchedule();
    void memoValueIsHeldBackFromTheYearsBefore_data();
    void memoValueIsHeldBackFromTheYearsBefore();
    void figuresAddUpToTheCent();
    void wholeAmountAndPoolRows();
    void listGetsColumnsOnce();
};

void TestSchedule::showsTheSchedule_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("years");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<bool>("memo");
    QTest::addColumn<Table>("expected");

    const Table example1{{"2006", "30.00", "Degressiv", "1500.00", "1500.00", "8500.00"},
                         {"2007", "30.00", "Degressiv", "2550.00", "4050.00", "5950.00"},
                         {"2008", "30.00", "Degressiv", "1785.00", "5835.00", "4165.00"},
                         {"2009", "30.00", "Degressiv", "1249.50", "7084.50", "2915.50"},
                         {"2010", "30.00", "Degressiv", "874.65", "7959.15", "2040.85"},
                         // Each amount rounded once from the book value as posted:
                         // 2040.85 x 30 % = 612.255 is 612.26; after the switch at
                         // 30 months left 700.01 x 12 / 30 in each full year.
                         {"2011", "30.00", "Degressiv", "612.26", "8571.41", "1428.59"},
                         {"2012", "30.00", "Degressiv", "428.58", "8999.99", "1000.01"},
                         {"2013", "30.00", "Degressiv", "300.00", "9299.99", "700.01"},
                         {"2014", "40.00", "Linear", "280.00", "9579.99", "420.01"},
                         {"2015", "40.00", "Linear", "280.00", "9859.99", "140.01"},
                         {"2016", "40.00", "Linear", "139.01", "9999.00", "1.00"}};
    QTest::newRow("declining from 2006, switch at 30 months left")
        << 7 << 2006 << 10 << 10000.0 << false << true << example1;

    // Without memo only the last year differs: it clears the book value.
    Table withoutMemo = example1;
    withoutMemo.last() = {"2016", "40.00", "Linear", "140.01", "10000.00", "0.00"};
    QTest::newRow("same without memo clears the book value")
        << 7 << 2006 << 10 << 10000.0 << false << false << withoutMemo;

    QTest::newRow("declining before 2006, switch at equality")
        << 1 << 2005 << 10 << 10000.0 << false << true
        << Table{{"2005", "20.00", "Degressiv", "2000.00", "2000.00", "8000.00"},
                 {"2006", "20.00", "Degressiv", "1600.00", "3600.00", "6400.00"},
                 {"2007", "20.00", "Degressiv", "1280.00", "4880.00", "5120.00"},
                 {"2008", "20.00", "Degressiv", "1024.00", "5904.00", "4096.00"},
                 {"2009", "20.00", "Degressiv", "819.20", "6723.20", "3276.80"},
                 {"2010", "20.00", "Linear", "655.36", "7378.56", "2621.44"},
                 {"2011", "20.00", "Linear", "655.36", "8033.92", "1966.08"},
                 {"2012", "20.00", "Linear", "655.36", "8689.28", "1310.72"},
                 {"2013", "20.00", "Linear", "655.36", "9344.64", "655.36"},
                 {"2014", "20.00", "Linear", "654.36", "9999.00", "1.00"}};

    QTest::newRow("straight-line from April")
        << 4 << 2007 << 5 << 1000.0 << true << true
        << Table{{"2007", "20.00", "Linear", "150.00", "150.00", "850.00"},
                 {"2008", "20.00", "Linear", "200.00", "350.00", "650.00"},
                 {"2009", "20.00", "Linear", "200.00", "550.00", "450.00"},
                 {"2010", "20.00", "Linear", "200.00", "750.00", "250.00"},
                 {"2011", "20.00", "Linear", "200.00", "950.00", "50.00"},
                 {"2012", "20.00", "Linear", "49.00", "999.00", "1.00"}};

    QTest::newRow("December: one month first, switch rate carried")
        << 12 << 2006 << 4 << 1200.0 << false << true
        << Table{{"2006", "30.00", "Degressiv", "30.00", "30.00", "1170.00"},
                 {"2007", "30.00", "Degressiv", "351.00", "381.00", "819.00"},
                 {"2008", "34.29", "Linear", "280.80", "661.80", "538.20"},
                 {"2009", "34.29", "Linear", "280.80", "942.60", "257.40"},
                 {"2010", "34.29", "Linear", "256.40", "1199.00", "1.00"}};

    // The one year is also the last: it keeps the memo value like any other.
    QTest::newRow("one year from January keeps the memo value")
        << 1 << 2010 << 1 << 5000.0 << false << true
        << Table{{"2010", "100.00", "Linear", "4999.00", "4999.00", "1.00"}};
    QTest::newRow("one year from January without memo writes off all")
        << 1 << 2010 << 1 << 5000.0 << false << false
        << Table{{"2010", "100.00", "Linear", "5000.00", "5000.00", "0.00"}};

    QTest::newRow("one year from July keeps the memo value")
        << 7 << 2010 << 1 << 1200.0 << false << true
        << Table{{"2010", "100.00", "Linear", "600.00", "600.00", "600.00"},
                 {"2011", "100.00", "Linear", "599.00", "1199.00", "1.00"}};

    QTest::newRow("short life before 2006 is straight-line throughout")
        << 1 << 2005 << 5 << 1000.0 << false << false
        << Table{{"2005", "20.00", "Linear", "200.00", "200.00", "800.00"},
                 {"2006", "20.00", "Linear", "200.00", "400.00", "600.00"},
                 {"2007", "20.00", "Linear", "200.00", "600.00", "400.00"},
                 {"2008", "20.00", "Linear", "200.00", "800.00", "200.00"},
                 {"2009", "20.00", "Linear", "200.00", "1000.00", "0.00"}};

    // Equal amounts in every year: 100,000.00 / 6 rounded five times, the
    // last year takes the rest.
    QTest::newRow("six equal years, the last takes the rest")
        << 1 << 2020 << 6 << 100000.0 << true << false
        << Table{{"2020", "16.67", "Linear", "16666.67", "16666.67", "83333.33"},
                 {"2021", "16.67", "Linear", "16666.67", "33333.34", "66666.66"},
                 {"2022", "16.67", "Linear", "16666.67", "50000.01", "49999.99"},
                 {"2023", "16.67", "Linear", "16666.67", "66666.68", "33333.32"},
                 {"2024", "16.67", "Linear", "16666.67", "83333.35", "16666.65"},
                 {"2025", "16.67", "Linear", "16666.65", "100000.00", "0.00"}};

    QTest::newRow("three-year life from 2006 is straight-line")
        << 1 << 2006 << 3 << 900.0 << false << true
        << Table{{"2006", "33.33", "Linear", "300.00", "300.00", "600.00"},
                 {"2007", "33.33", "Linear", "300.00", "600.00", "300.00"},
                 {"2008", "33.33", "Linear", "299.00", "899.00", "1.00"}};
}

void TestSchedule::showsTheSchedule() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, years);
    QFETCH(double, amount);
    QFETCH(bool, linear);
    QFETCH(bool, memo);
    QFETCH(Table, expected);

    RecordingList list;
    ComputeSchedule(month, year, years, amount, linear, memo, &list);
    QCOMPARE(list.rows, expected);
}

void TestSchedule::rowCounts_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstMonths");
    QTest::addColumn<int>("lastMonths");

    QTest::newRow("January: as many rows as years") << 1 << 10 << 10 << 12 << 12;
    QTest::newRow("February: one more row") << 2 << 10 << 11 << 11 << 1;
    QTest::newRow("December") << 12 << 4 << 5 << 1 << 11;
    QTest::newRow("longest life") << 6 << kMaxUsefulLife << kMaxUsefulLife + 1 << 7 << 5;
}

void TestSchedule::rowCounts() {
    QFETCH(int, month);
    QFETCH(int, years);
    QFETCH(int, rows);
    QFETCH(int, firstMonths);
    QFETCH(int, lastMonths);

    const auto schedule = ComputeScheduleRows(month, 2010, years, 50000.0, false, true);
    QCOMPARE(int(schedule.size()), rows);
    QCOMPARE(schedule.front().nMonths, firstMonths);
    QCOMPARE(schedule.back().nMonths, lastMonths);
    int months = 0;
    for (const ScheduleRow& row : schedule)
        months += row.nMonths;
    QCOMPARE(months, 12 * years);
    QCOMPARE(schedule.back().dResidual, 1.0);
}

void TestSchedule::uncomputableSchedulesLeaveTheListAlone_data() {
    QTest::addColumn<int>("years");
    QTest::addColumn<int>("year");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("linear");
    QTest::newRow("zero years") << 0 << 2010 << 5000.0 << false;
    QTest::newRow("negative years") << -5 << 2010 << 5000.0 << false;
    QTest::newRow("beyond the longest life") << kMaxUsefulLife + 1 << 2010 << 5000.0 << false;
    QTest::newRow("INT_MAX years") << INT_MAX << 2010 << 5000.0 << false;
    QTest::newRow("INT_MIN years") << INT_MIN << 2010 << 5000.0 << false;
    QTest::newRow("years running past the calendar") << 10 << INT_MAX - 5 << 5000.0 << false;
    // The first year's product of rate, months and amount overflows.
    QTest::newRow("1e308 declining") << 10 << 2010 << 1e308 << false;
    QTest::newRow("1e308 straight-line over one year") << 1 << 2010 << 1e308 << true;
    QTest::newRow("largest double") << 1 << 2010 << std::numeric_limits<double>::max() << true;
    QTest::newRow("infinite amount")
        << 10 << 2010 << std::numeric_limits<double>::infinity() << false;
    QTest::newRow("not a number") << 10 << 2010 << std::numeric_limits<double>::quiet_NaN()
                                  << false;
    QTest::newRow("1e300, beyond whole cents") << 10 << 2010 << 1e300 << false;
    QTest::newRow("negative amount") << 10 << 2010 << -5000.0 << false;
}

void TestSchedule::uncomputableSchedulesLeaveTheListAlone() {
    QFETCH(int, years);
    QFETCH(int, year);
    QFETCH(double, amount);
    QFETCH(bool, linear);
    RecordingList list;
    ComputeSchedule(7, 2006, 10, 10000.0, false, true, &list);
    const Table before = list.rows;

    ComputeSchedule(1, year, years, amount, linear, true, &list);
    QCOMPARE(list.rows, before);
    QVERIFY(ComputeScheduleRows(1, year, years, amount, linear, true).empty());
}

void TestSchedule::largeFiniteAmountsStillGiveASchedule() {
    const auto rows = ComputeScheduleRows(7, 2006, 10, kMaxScheduleAmount, false, true);
    QCOMPARE(rows.size(), size_t(11));
    QCOMPARE(ScheduleTexts(rows).back()[4], QByteArray("9999999999999.00").toStdString());
    QCOMPARE(rows.back().dResidual, 1.0);
    QVERIFY(ComputeScheduleRows(7, 2006, 10, std::nextafter(kMaxScheduleAmount, 1e300), false, true)
                .empty());
}

// When the last year's share is below the memo value, the years before hold
// the missing cents back, latest first; no amount is negative and the book
// value never rises.
void TestSchedule::memoValueIsHeldBackFromTheYearsBefore_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("years");
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("linear");
    QTest::addColumn<Table>("lastRows");

    QTest::newRow("declining, one month left over")
        << 2 << 2006 << 15 << 500.0 << false
        << Table{{"2019", "24.49", "Linear", "10.74", "488.38", "11.62"},
                 {"2020", "24.49", "Linear", "10.62", "499.00", "1.00"},
                 {"2021", "24.49", "Linear", "0.00", "499.00", "1.00"}};
    QTest::newRow("straight-line, 87.5 cents left over")
        << 2 << 2020 << 40 << 420.0 << true
        << Table{{"2058", "2.50", "Linear", "10.50", "408.63", "11.37"},
                 {"2059", "2.50", "Linear", "10.37", "419.00", "1.00"},
                 {"2060", "2.50", "Linear", "0.00", "419.00", "1.00"}};
    QTest::newRow("longest life, the year before holds back")
        << 12 << 2020 << 999 << 500.0 << true
        << Table{{"3017", "0.10", "Linear", "0.50", "498.54", "1.46"},
                 {"3018", "0.10", "Linear", "0.46", "499.00", "1.00"},
                 {"3019", "0.10", "Linear", "0.00", "499.00", "1.00"}};
    // 0.12 a year: the memo euro takes all of eight years and part of a ninth.
    QTest::newRow("the memo euro spread over several years")
        << 7 << 2006 << 10 << 1.2 << true
        << Table{{"2007", "10.00", "Linear", "0.12", "0.18", "1.02"},
                 {"2008", "10.00", "Linear", "0.02", "0.20", "1.00"},
                 {"2009", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2010", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2011", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2012", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2013", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2014", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2015", "10.00", "Linear", "0.00", "0.20", "1.00"},
                 {"2016", "10.00", "Linear", "0.00", "0.20", "1.00"}};
}

void TestSchedule::memoValueIsHeldBackFromTheYearsBefore() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, years);
    QFETCH(double, amount);
    QFETCH(bool, linear);
    QFETCH(Table, lastRows);

    const Table all =
        tableOf(ScheduleTexts(ComputeScheduleRows(month, year, years, amount, linear, true)));
    QCOMPARE(all.mid(all.size() - lastRows.size()), lastRows);
}

// The bookkeeping rules over many random schedules: every amount is a whole
// number of cents and not negative, each book value is the one before less the
// amount, the running sum is the sum of the amounts shown, and the last book
// value is the memo value (or 0.00).
void TestSchedule::figuresAddUpToTheCent() {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<int> month(1, 12), year(1990, 2030), years(1, 60);
    std::uniform_int_distribution<long long> cents(41001, 100000000);
    std::uniform_int_distribution<int> flag(0, 1), rateChoice(0, 3);
    for (int round = 0; round < 4000; ++round) {
        const int m = month(random), y = year(random), n = years(random);
        const double amount = static_cast<double>(cents(random)) / 100.0;
        const bool memo = flag(random) != 0;
        // Plain rule, straight-line, and the declining rules the law knew.
        const DepreciationRule rules[] = {PlainDepreciationRule(y, n, false),
                                          PlainDepreciationRule(y, n, true),
                                          {{5, 2}, {1, 4}, 12 * n},
                                          {{2, 1}, {1, 5}, 12 * n}};
        const auto rows = ComputeScheduleRowsByRule(m, y, amount, rules[rateChoice(random)], memo);
        const auto texts = ScheduleTexts(rows);
        const QString label = QStringLiteral("%1/%2, %3 years, %4, memo %5")
                                  .arg(m)
                                  .arg(y)
                                  .arg(n)
                                  .arg(amount, 0, 'f', 2)
                                  .arg(memo);
        QVERIFY2(rows.size() == size_t(m > 1 ? n + 1 : n), qPrintable(label));

        long long book = std::llround(amount * 100.0);
        long long sum = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const long long afa = std::llround(rows[i].dAfa * 100.0);
            QVERIFY2(std::fabs(static_cast<double>(afa) - rows[i].dAfa * 100.0) < 1e-6,
                     qPrintable(label));
            QVERIFY2(afa >= 0, qPrintable(label));
            book -= afa;
            sum += afa;
            QVERIFY2(std::llround(rows[i].dResidual * 100.0) == book, qPrintable(label));
            QCOMPARE(QString::fromStdString(texts[i][4]),
                     QString::number(static_cast<double>(sum) / 100.0, 'f', 2));
            QVERIFY2(texts[i][3].front() != '-' && texts[i][5].front() != '-', qPrintable(label));
        }
        const long long memoValue = memo ? 100 : 0;
        QVERIFY2(book == memoValue, qPrintable(label));
    }
}

void TestSchedule::listGetsColumnsOnce() {
    RecordingList list;
    ComputeSchedule(7, 2006, 10, 10000.0, false, true, &list);
    const QStringList headings{"Jahr",      "Prozent",        "Methode",
                               "AFA (EUR)", "AFA kum. (EUR)", "Restbuchwert (EUR)"};
    QCOMPARE(list.headings, headings);
    QCOMPARE(list.extendedStyleCalls, 1);

    ComputeSchedule(4, 2007, 5, 1000.0, true, true, &list);
    QCOMPARE(list.headings, headings);
    QCOMPARE(list.rows.size(), 6);
    QCOMPARE(list.rows.front().front(), QStringLiteral("2007"));
}

void TestSchedule::wholeAmountAndPoolRows() {
    QCOMPARE(tableOf(ScheduleTexts(WholeAmountRow(2020, 799.99, WriteOffKind::Immediate))),
             (Table{{"2020", "100.00", "Sofortabzug", "799.99", "799.99", "0.00"}}));
    QCOMPARE(tableOf(ScheduleTexts(WholeAmountRow(2022, 1499.0, WriteOffKind::Schedule))),
             (Table{{"2022", "100.00", "Linear", "1499.00", "1499.00", "0.00"}}));
    // 999.99 / 5 = 199.998: four times 200.00, the last year takes the rest.
    QCOMPARE(tableOf(ScheduleTexts(PoolRows(2008, 999.99))),
             (Table{{"2008", "20.00", "Sammelposten", "200.00", "200.00", "799.99"},
                    {"2009", "20.00", "Sammelposten", "200.00", "400.00", "599.99"},
                    {"2010", "20.00", "Sammelposten", "200.00", "600.00", "399.99"},
                    {"2011", "20.00", "Sammelposten", "200.00", "800.00", "199.99"},
                    {"2012", "20.00", "Sammelposten", "199.99", "999.99", "0.00"}}));
}

QTEST_APPLESS_MAIN(TestSchedule)
#include "tst_schedule.moc"
