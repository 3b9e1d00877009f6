/*
 * Checks the cent-exact depreciation plan: DecliningRateOf gives the declining rate as an exact
 * fraction, and ComputeCentPlan turns a request (start month and year, basis in cents, rule, memo
 * flag) into one row per calendar year. Plans are rendered as text tables in the list's format and
 * compared whole, so a failure shows the differing rows. Further cases pin the switch to
 * straight-line at equal rates, list requests that must give no plan, and run 2000 random requests
 * whose amounts must add up to the basis less the memo value.
 */
#include "calc/cent_schedule.h"

#include <QTest>

#include <random>

using Table = QList<QStringList>;
Q_DECLARE_METATYPE(Table)
Q_DECLARE_METATYPE(CentPlanRequest)

namespace {

// Division truncates towards zero, so whole and part both carry the sign of cents, and the sign is
// printed once before the magnitudes. For example, -12345 gives -123 and -45, printed as -123.45,
// and -5 gives -0.05.
QString euroText(Cents cents) {
    const Cents whole = cents / 100;
    const Cents part = cents % 100;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? "-" : "")
        .arg(whole < 0 ? -whole : whole)
        .arg(part < 0 ? -part : part, 2, 10, QChar('0'));
}

// The rate as a percentage with two decimals, rounded half up from the exact
// fraction.
QString percentText(const Fraction& rate) {
    // Twice the hundredths of a percent, plus one, halved, rounds half up for non-negative rates.
    // For example, 12/35 gives 240000 / 35 = 6857, then 6858 / 2 = 3429, which euroText shows as
    // 34.29.
    const std::int64_t hundredths = (rate.num * 20000 / rate.den + 1) / 2;
    return euroText(hundredths);
}

// Year, rate, method, depreciation and book value, as the list shows them.
Table tableOf(const std::vector<CentPlanRow>& rows) {
    // Builds one row of strings per plan row, in the order ComputeCentPlan returns them.
    Table table;
    for (const CentPlanRow& row : rows)
        table << QStringList{QString::number(row.year), percentText(row.rate),
                             row.declining ? "Degressiv" : "Linear", euroText(row.afa),
                             euroText(row.bookValue)};
    return table;
}

// The life is given in years and stored in months, the unit DepreciationRule keeps.
DepreciationRule rule(Fraction factor, Fraction cap, int years) {
    return {factor, cap, 12 * years};
}

// These are factor 3 with a 30 % cap and factor 2 with a 20 % cap; kNone, with zero factor and
// cap, is the straight-line rule, whose declining rate comes out as 0/1.
const Fraction kThree{3, 1};
const Fraction kThirty{3, 10};
const Fraction kTwo{2, 1};
const Fraction kTwenty{1, 5};
const Fraction kNone{0, 1};

// The fields follow the aggregate's order: start month 1 to 12, year, basis in cents, rule, and
// whether a memo value stays on the books.
CentPlanRequest request(int month, int year, Cents basis, DepreciationRule rule, bool memo) {
    return {month, year, basis, rule, memo};
}

} // namespace

class TestCentSchedule : public QObject {
    Q_OBJECT
private slots:
    void decliningRate_data();
    void decliningRate();
    void plans_data();
    void plans();
    void switchAtEqualRatesGoesStraightLine();
    void uncomputableRequestsGiveNoPlan_data();
    void uncomputableRequestsGiveNoPlan();
    void randomPlansAddUpToTheBasis();
};

// The declining rate is the factor over the life in years, limited by the cap. 3 x 12 / 240 = 3/20
// stays below 30 %, 3 x 12 / 48 = 3/4 falls to the cap 3/10, and 2 x 12 / 150 = 24/150 is expected
// reduced as 4/25.
void TestCentSchedule::decliningRate_data() {
    QTest::addColumn<DepreciationRule>("rule");
    QTest::addColumn<qint64>("num");
    QTest::addColumn<qint64>("den");

    QTest::newRow("3x/30 % over 10 years: both limits meet")
        << rule(kThree, kThirty, 10) << 3LL << 10LL;
    QTest::newRow("3x/30 % over 20 years: the multiple")
        << rule(kThree, kThirty, 20) << 3LL << 20LL;
    QTest::newRow("3x/30 % over 4 years: the cap") << rule(kThree, kThirty, 4) << 3LL << 10LL;
    QTest::newRow("2.5x/25 % over 12 years: five twelfths of a fifth")
        << rule({5, 2}, {1, 4}, 12) << 5LL << 24LL;
    QTest::newRow("2.5x/25 % over 7 years: the cap") << rule({5, 2}, {1, 4}, 7) << 1LL << 4LL;
    QTest::newRow("2x/20 % over 10 years") << rule(kTwo, kTwenty, 10) << 1LL << 5LL;
    QTest::newRow("straight-line rule") << rule(kNone, kNone, 10) << 0LL << 1LL;
    QTest::newRow("a life of 30 months") << DepreciationRule{kTwo, kTwenty, 30} << 1LL << 5LL;
    QTest::newRow("a life of 150 months") << DepreciationRule{kTwo, kTwenty, 150} << 4LL << 25LL;
}

// Numerator and denominator are compared separately, so the rate must come back in lowest terms.
void TestCentSchedule::decliningRate() {
    QFETCH(DepreciationRule, rule);
    QFETCH(qint64, num);
    QFETCH(qint64, den);
    const Fraction rate = DecliningRateOf(rule);
    QCOMPARE(rate.num, num);
    QCOMPARE(rate.den, den);
}

void TestCentSchedule::plans_data() {
    QTest::addColumn<CentPlanRequest>("request");
    QTest::addColumn<Table>("expected");

    // 10,000.00 from July 2006 at 3x/30 %: every amount rounded once from the
    // book value as posted (612.255 is 612.26), the switch at 30 months left.
    const Table example1{{"2006", "30.00", "Degressiv", "1500.00", "8500.00"},
                         {"2007", "30.00", "Degressiv", "2550.00", "5950.00"},
                         {"2008", "30.00", "Degressiv", "1785.00", "4165.00"},
                         {"2009", "30.00", "Degressiv", "1249.50", "2915.50"},
                         {"2010", "30.00", "Degressiv", "874.65", "2040.85"},
                         {"2011", "30.00", "Degressiv", "612.26", "1428.59"},
                         {"2012", "30.00", "Degressiv", "428.58", "1000.01"},
                         {"2013", "30.00", "Degressiv", "300.00", "700.01"},
                         {"2014", "40.00", "Linear", "280.00", "420.01"},
                         {"2015", "40.00", "Linear", "280.00", "140.01"},
                         {"2016", "40.00", "Linear", "139.01", "1.00"}};
    // Of the 120 months from July, 6 fall in 2006 and 84 more up to 2013, which leaves 30 at the
    // start of 2014, where 700.01 x 12 / 30 = 280.004 rounds to 280.00. The memo value of 1.00
    // makes 2016 write off 139.01.
    QTest::newRow("July 2006, 10 years, memo")
        << request(7, 2006, 1000000, rule(kThree, kThirty, 10), true) << example1;
    // Without a memo value, the last half year writes the book value down to zero.
    Table withoutMemo = example1;
    withoutMemo.last() = QStringList{"2016", "40.00", "Linear", "140.01", "0.00"};
    QTest::newRow("July 2006, 10 years, no memo")
        << request(7, 2006, 1000000, rule(kThree, kThirty, 10), false) << withoutMemo;

    // The switch at 60 months left, where straight-line equals 20 %.
    QTest::newRow("January 2005, 10 years at 2x/20 %, memo")
        << request(1, 2005, 1000000, rule(kTwo, kTwenty, 10), true)
        << Table{{"2005", "20.00", "Degressiv", "2000.00", "8000.00"},
                 {"2006", "20.00", "Degressiv", "1600.00", "6400.00"},
                 {"2007", "20.00", "Degressiv", "1280.00", "5120.00"},
                 {"2008", "20.00", "Degressiv", "1024.00", "4096.00"},
                 {"2009", "20.00", "Degressiv", "819.20", "3276.80"},
                 {"2010", "20.00", "Linear", "655.36", "2621.44"},
                 {"2011", "20.00", "Linear", "655.36", "1966.08"},
                 {"2012", "20.00", "Linear", "655.36", "1310.72"},
                 {"2013", "20.00", "Linear", "655.36", "655.36"},
                 {"2014", "20.00", "Linear", "654.36", "1.00"}};

    // Nine months in 2007 give 1,000.00 x 20 % x 9 / 12 = 150.00. The last three months would take
    // 50.00 but leave 1.00 as the memo value.
    QTest::newRow("April 2007, 5 years straight-line, memo")
        << request(4, 2007, 100000, rule(kNone, kNone, 5), true)
        << Table{{"2007", "20.00", "Linear", "150.00", "850.00"},
                 {"2008", "20.00", "Linear", "200.00", "650.00"},
                 {"2009", "20.00", "Linear", "200.00", "450.00"},
                 {"2010", "20.00", "Linear", "200.00", "250.00"},
                 {"2011", "20.00", "Linear", "200.00", "50.00"},
                 {"2012", "20.00", "Linear", "49.00", "1.00"}};

    // One month in the first year; after the switch 819.00 over 35 months.
    QTest::newRow("December 2006, 4 years, memo")
        << request(12, 2006, 120000, rule(kThree, kThirty, 4), true)
        << Table{{"2006", "30.00", "Degressiv", "30.00", "1170.00"},
                 {"2007", "30.00", "Degressiv", "351.00", "819.00"},
                 {"2008", "34.29", "Linear", "280.80", "538.20"},
                 {"2009", "34.29", "Linear", "280.80", "257.40"},
                 {"2010", "34.29", "Linear", "256.40", "1.00"}};

    // 7,563.15 x 30 % = 2,268.945 rounds up; after the switch at 32 months
    // left 3,705.94 x 12 / 32 = 1,389.7275 in each full year.
    QTest::newRow("September 2025, 10 years at 3x/30 %")
        << request(9, 2025, 5000000, rule(kThree, kThirty, 10), false)
        << Table{{"2025", "30.00", "Degressiv", "5000.00", "45000.00"},
                 {"2026", "30.00", "Degressiv", "13500.00", "31500.00"},
                 {"2027", "30.00", "Degressiv", "9450.00", "22050.00"},
                 {"2028", "30.00", "Degressiv", "6615.00", "15435.00"},
                 {"2029", "30.00", "Degressiv", "4630.50", "10804.50"},
                 {"2030", "30.00", "Degressiv", "3241.35", "7563.15"},
                 {"2031", "30.00", "Degressiv", "2268.95", "5294.20"},
                 {"2032", "30.00", "Degressiv", "1588.26", "3705.94"},
                 {"2033", "37.50", "Linear", "1389.73", "2316.21"},
                 {"2034", "37.50", "Linear", "1389.73", "926.48"},
                 {"2035", "37.50", "Linear", "926.48", "0.00"}};

    // Equal amounts in every full year, the last one takes the rest.
    QTest::newRow("January 2025, 6 years straight-line")
        << request(1, 2025, 10000000, rule(kNone, kNone, 6), false)
        << Table{{"2025", "16.67", "Linear", "16666.67", "83333.33"},
                 {"2026", "16.67", "Linear", "16666.67", "66666.66"},
                 {"2027", "16.67", "Linear", "16666.67", "49999.99"},
                 {"2028", "16.67", "Linear", "16666.67", "33333.32"},
                 {"2029", "16.67", "Linear", "16666.67", "16666.65"},
                 {"2030", "16.67", "Linear", "16666.65", "0.00"}};

    // 2.5 times as a fraction: 8,437.50 x 25 % = 2,109.375 rounds up; the
    // switch at 45 months left.
    QTest::newRow("October 2020, 10 years at 2.5x/25 %, memo")
        << request(10, 2020, 1200000, rule({5, 2}, {1, 4}, 10), true)
        << Table{{"2020", "25.00", "Degressiv", "750.00", "11250.00"},
                 {"2021", "25.00", "Degressiv", "2812.50", "8437.50"},
                 {"2022", "25.00", "Degressiv", "2109.38", "6328.12"},
                 {"2023", "25.00", "Degressiv", "1582.03", "4746.09"},
                 {"2024", "25.00", "Degressiv", "1186.52", "3559.57"},
                 {"2025", "25.00", "Degressiv", "889.89", "2669.68"},
                 {"2026", "25.00", "Degressiv", "667.42", "2002.26"},
                 {"2027", "26.67", "Linear", "533.94", "1468.32"},
                 {"2028", "26.67", "Linear", "533.94", "934.38"},
                 {"2029", "26.67", "Linear", "533.94", "400.44"},
                 {"2030", "26.67", "Linear", "399.44", "1.00"}};

    // Twelve months from January fit in one row, and the memo value keeps 1.00 of the 500.00.
    QTest::newRow("one year from January keeps the memo value")
        << request(1, 2024, 50000, rule(kNone, kNone, 1), true)
        << Table{{"2024", "100.00", "Linear", "499.00", "1.00"}};
    // Straight-line over one year is 100 %, above the declining 30 %, so the plan is straight-line
    // from its first row.
    QTest::newRow("one year from January without memo")
        << request(1, 2024, 50000, rule(kThree, kThirty, 1), false)
        << Table{{"2024", "100.00", "Linear", "500.00", "0.00"}};
    // The last year's share (0.75) is below the memo value: the first year
    // holds back the missing 0.25.
    QTest::newRow("memo value above the last year's share")
        << request(7, 2024, 150, rule(kNone, kNone, 1), true)
        << Table{{"2024", "100.00", "Linear", "0.50", "1.00"},
                 {"2025", "100.00", "Linear", "0.00", "1.00"}};
    // A basis of 0.60 is below the 1.00 memo value, so nothing is written off.
    QTest::newRow("basis below the memo value stays on the books")
        << request(1, 2024, 60, rule(kNone, kNone, 2), true)
        << Table{{"2024", "50.00", "Linear", "0.00", "0.60"},
                 {"2025", "50.00", "Linear", "0.00", "0.60"}};
    // There are no amounts, yet the switch still follows the rates. From March, 10 months fall in
    // 2024; 62 months left at the start of 2029 give 12 / 62, below 20 %, and 50 left at 2030 give
    // 24 %.
    QTest::newRow("zero basis") << request(3, 2024, 0, rule(kTwo, kTwenty, 10), false)
                                << Table{{"2024", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2025", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2026", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2027", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2028", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2029", "20.00", "Degressiv", "0.00", "0.00"},
                                         {"2030", "24.00", "Linear", "0.00", "0.00"},
                                         {"2031", "24.00", "Linear", "0.00", "0.00"},
                                         {"2032", "24.00", "Linear", "0.00", "0.00"},
                                         {"2033", "24.00", "Linear", "0.00", "0.00"},
                                         {"2034", "24.00", "Linear", "0.00", "0.00"}};
}

// Comparing text tables reports a mismatch as rows of strings.
void TestCentSchedule::plans() {
    QFETCH(CentPlanRequest, request);
    QFETCH(Table, expected);
    QCOMPARE(tableOf(ComputeCentPlan(request)), expected);
}

// 20 years from September at 3x/30 %: 15 %, and at 80 months left straight-line
// gives exactly 15 %. The exact test switches there; a comparison of rounded
// rates could see 12 / 80 below the rate and stay declining a year longer.
void TestCentSchedule::switchAtEqualRatesGoesStraightLine() {
    const std::vector<CentPlanRow> rows =
        ComputeCentPlan(request(9, 2025, 1000000, rule(kThree, kThirty, 20), false));
    // Four months in 2025, 19 full years and 8 months in 2045 make 21 rows. Rows 13 and 14 start
    // with 240 - 4 - 144 = 92 and 80 months left, and 12 / 92 is below 15 %.
    QCOMPARE(rows.size(), size_t{21});
    const CentPlanRow& before = rows[13];
    const CentPlanRow& atSwitch = rows[14];
    QCOMPARE(before.monthsLeft, 92);
    QVERIFY(before.declining);
    QCOMPARE(atSwitch.monthsLeft, 80);
    QVERIFY(!atSwitch.declining);
    QCOMPARE(atSwitch.rate.num, 3);
    QCOMPARE(atSwitch.rate.den, 20);
    // 1,148.60 x 12 / 80
    QCOMPARE(atSwitch.afa, 17229);
}

void TestCentSchedule::uncomputableRequestsGiveNoPlan_data() {
    QTest::addColumn<CentPlanRequest>("request");
    const DepreciationRule tenYears = rule(kThree, kThirty, 10);
    QTest::newRow("negative basis") << request(1, 2024, -1, tenYears, false);
    // 10^15 + 1 cents is one cent above 10^13 EUR.
    QTest::newRow("basis above 10^13 EUR")
        << request(1, 2024, 1'000'000'000'000'001, tenYears, false);
    QTest::newRow("no months") << request(1, 2024, 100, DepreciationRule{kThree, kThirty, 0},
                                          false);
    // This is 12,000 months, past the longest life the random test draws (999 years).
    QTest::newRow("1000 years") << request(1, 2024, 100, rule(kThree, kThirty, 1000), false);
    QTest::newRow("month 0") << request(0, 2024, 100, tenYears, false);
    QTest::newRow("month 13") << request(13, 2024, 100, tenYears, false);
    // Ten years from 2147483640 would run past the largest int, 2147483647.
    QTest::newRow("last year beyond the calendar") << request(1, 2147483640, 100, tenYears, false);
    QTest::newRow("zero denominator") << request(1, 2024, 100, rule({3, 0}, kThirty, 10), false);
    QTest::newRow("negative factor") << request(1, 2024, 100, rule({-3, 1}, kThirty, 10), false);
    // 3 x 12 / 24 = 150 % stays under the 200 % cap, so the rate itself is above 100 %.
    QTest::newRow("rate above 100 %") << request(1, 2024, 100, rule(kThree, {2, 1}, 2), false);
}

// An empty vector is the only result checked.
void TestCentSchedule::uncomputableRequestsGiveNoPlan() {
    QFETCH(CentPlanRequest, request);
    QVERIFY(ComputeCentPlan(request).empty());
}

// Whatever the inputs: book values follow the amounts, no year is negative,
// the plan ends at the memo value, and the full straight-line years before
// the last write off the same amount, unless they had to hold back cents for
// the last year (amounts rounded up over a long life can add up to more than
// the basis).
void TestCentSchedule::randomPlansAddUpToTheBasis() {
    // A fixed seed makes every run draw the same 2000 requests.
    std::mt19937_64 random(20261217);
    // The one-year lives are replaced for each request below.
    const DepreciationRule rules[] = {rule(kThree, kThirty, 1), rule(kTwo, kTwenty, 1),
                                      rule({5, 2}, {1, 4}, 1), rule(kNone, kNone, 1)};
    for (int i = 0; i < 2000; ++i) {
        CentPlanRequest r;
        r.month = static_cast<int>(random() % 12) + 1;
        r.year = 1990 + static_cast<int>(random() % 60);
        // Odd rounds draw a basis of up to 10^15 - 1 cents, just inside the 10^13 EUR limit, and
        // even rounds draw one below 1,000.00.
        r.basis = i % 2 ? static_cast<Cents>(random() % 1'000'000'000'000'000)
                        : static_cast<Cents>(random() % 100'000);
        r.rule = rules[random() % 4];
        // Two rounds in three draw 1 to 50 years and the third draws 1 to 999 years, and each must
        // still yield a plan.
        r.rule.usefulLifeMonths = 12 * (static_cast<int>(random() % (i % 3 ? 50 : 999)) + 1);
        r.memo = random() % 2;
        const std::vector<CentPlanRow> rows = ComputeCentPlan(r);
        QVERIFY(!rows.empty());
        Cents book = r.basis;
        Cents straightAmount = -1;
        for (size_t k = 0; k < rows.size(); ++k) {
            const CentPlanRow& row = rows[k];
            QVERIFY2(row.afa >= 0, qPrintable(QString("row %1").arg(k)));
            book -= row.afa;
            QCOMPARE(row.bookValue, book);
            // Only rows of 12 months that are neither the first nor the last count as full years.
            const bool full = k > 0 && k + 1 < rows.size() && row.months == 12;
            if (full && !row.declining && rows.back().afa > 0) {
                if (straightAmount < 0)
                    straightAmount = row.afa;
                QCOMPARE(row.afa, straightAmount);
            }
        }
        // The plan ends at 1.00 with a memo value, or at the basis when that is smaller, and at
        // zero without one.
        QCOMPARE(book, r.memo ? std::min<Cents>(100, r.basis) : 0);
    }
}

QTEST_APPLESS_MAIN(TestCentSchedule)
#include "tst_cent_schedule.moc"
