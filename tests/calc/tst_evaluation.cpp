/*
 * Tests EvaluateInputs, which turns the form's text fields (useful life, acquisition date, amount,
 * VAT choice) into either an EvaluationStop that names why no schedule can be made, or a
 * ScheduleRequest carrying month, year, useful life and net amount. The file also checks the
 * wording NoScheduleText gives to date stops, and how RoundToDecimals rounds. initTestCase pins
 * the time zone and the current moment before any test runs, so a date typed without a year
 * resolves to 2026. Each test starts from the valid net case built by netInputs and changes only
 * the field it is about, so each stop has a single cause.
 */
#include "calc/evaluation.h"
#include "calc/rounding.h"
#include "platform/clock.h"

#include <QTest>

#include <cstdlib>

namespace {

// Baseline that EvaluateInputs accepts: ten years of useful life, a net amount, a VAT entry
// selected and a rate of 19 %. Because gross is false, the rate callback is never consulted.
EvaluationInputs netInputs(const char* date, const char* amount) {
    EvaluationInputs inputs;
    inputs.yearsText = "10";
    inputs.dateText = date;
    inputs.amountText = amount;
    inputs.vatSelected = true;
    // The rate is a callable rather than a number, so it is only asked for when a gross amount has
    // to be converted; vatRateIsAskedOnlyForGrossAmounts counts these calls.
    inputs.vatPercent = [] {
        return 19.0;
    };
    inputs.gross = false;
    return inputs;
}

} // namespace

// Registers EvaluationStop with the meta-type system, so stops_data can declare a column of that
// type and stops can read it with QFETCH.
Q_DECLARE_METATYPE(EvaluationStop)

class TestEvaluation : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // TZ has to be set and tzset called before makeLocalTime runs, otherwise the pinned moment
        // would be built in whatever zone the machine uses.
        qputenv("TZ", "Europe/Berlin");
        tzset();
        // With the current date fixed at 16.12.2026, "15.8." reads as 15.08.2026 and "31.4." is
        // reported as 31.04.2026, whatever day the suite actually runs.
        platform::setNowForTesting(*platform::makeLocalTime(2026, 12, 16, 12, 0, 0, -1));
    }
    void stops_data();
    void stops();
    void impossibleDatesAreNamed_data();
    void impossibleDatesAreNamed();
    void netAmountNeedsNoVatEntry();
    void amounts_data();
    void amounts();
    void usefulLifeOutOfRange_data();
    void usefulLifeOutOfRange();
    void byTheLawAnyAmountAboveZeroCounts();
    void readsMonthAndYear_data();
    void readsMonthAndYear();
    void notMovableForcesStraightLine();
    void vatRateIsAskedOnlyForGrossAmounts();
    void roundsToDecimals_data();
    void roundsToDecimals();
};

// Each row changes one input of the valid baseline and names the stop that must result. The date
// rows keep the amount at 1000, and the amount rows keep a valid date.
void TestEvaluation::stops_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("vatSelected");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<double>("vat");
    QTest::addColumn<EvaluationStop>("stop");

    QTest::newRow("unreadable date")
        << "1.2.3.4"
        << "1000" << true << false << 19.0 << EvaluationStop::DateUnreadable;
    QTest::newRow("31 February") << "31.02.2025"
                                 << "1000" << true << false << 19.0
                                 << EvaluationStop::DateNoSuchDay;
    QTest::newRow("month 13") << "1.13.2025"
                              << "1000" << true << false << 19.0 << EvaluationStop::DateNoSuchDay;
    QTest::newRow("year 1899") << "1.1.1899"
                               << "1000" << true << false << 19.0
                               << EvaluationStop::DateYearOutOfRange;
    QTest::newRow("five-digit year")
        << "15.08.20255"
        << "1000" << true << false << 19.0 << EvaluationStop::DateYearOutOfRange;
    QTest::newRow("empty date") << ""
                                << "1000" << true << false << 19.0
                                << EvaluationStop::DateUnreadable;
    // 410,00 is the threshold itself and is not enough; 410,01 passes in amounts_data. At 19 % a
    // gross 410,00 is 344.54 net, so it falls short as well.
    QTest::newRow("410,00 net") << "01.07.2006"
                                << "410,00" << true << false << 19.0
                                << EvaluationStop::AmountNotAboveThreshold;
    QTest::newRow("410,00 gross") << "01.07.2006"
                                  << "410,00" << true << true << 19.0
                                  << EvaluationStop::AmountNotAboveThreshold;
    // Four decimals: three after a lone comma would be a thousands group.
    QTest::newRow("410,0040 rounds to the threshold")
        << "01.07.2006"
        << "410,0040" << true << false << 19.0 << EvaluationStop::AmountNotAboveThreshold;
    // A gross amount needs some VAT entry selected; a net amount does not, as
    // netAmountNeedsNoVatEntry shows.
    QTest::newRow("gross, no VAT entry selected")
        << "01.07.2006"
        << "1000" << false << true << 19.0 << EvaluationStop::NoVatSelected;
    // The callback returns -1.0 here, which EvaluateInputs reports as having no usable rate.
    QTest::newRow("gross without a valid rate")
        << "01.07.2006"
        << "1000" << true << true << -1.0 << EvaluationStop::NoVatRate;
    // An empty amount and a non-numeric one both give AmountMissing, not a parse error of their
    // own.
    QTest::newRow("empty amount") << "01.07.2006"
                                  << "" << true << false << 19.0 << EvaluationStop::AmountMissing;
    QTest::newRow("amount not a number")
        << "01.07.2006"
        << "abc" << true << false << 19.0 << EvaluationStop::AmountMissing;
    // One cent above 10^13 is already too large.
    QTest::newRow("amount beyond 10^13")
        << "01.07.2006"
        << "10000000000000,01" << true << false << 19.0 << EvaluationStop::AmountTooLarge;
    // Exponent notation is read as a number, since "1e308" reaches the size check instead of
    // stopping as AmountMissing.
    QTest::newRow("1e308") << "01.07.2006"
                           << "1e308" << true << false << 19.0 << EvaluationStop::AmountTooLarge;
}

// Every row must be refused. Together with the "999" row of readsMonthAndYear, these rows fix the
// accepted useful life at 1 to 999; empty text, words, zero and values far beyond int all give the
// same stop.
void TestEvaluation::usefulLifeOutOfRange_data() {
    QTest::addColumn<QString>("years");
    QTest::newRow("empty") << "";
    QTest::newRow("not a number") << "zehn";
    QTest::newRow("zero") << "0";
    QTest::newRow("one too many") << "1000";
    QTest::newRow("enormous") << "99999999999";
}

void TestEvaluation::usefulLifeOutOfRange() {
    QFETCH(QString, years);
    EvaluationInputs inputs = netInputs("01.07.2006", "1000");
    inputs.yearsText = years.toStdString();
    const EvaluationResult result = EvaluateInputs(inputs);
    QVERIFY(std::holds_alternative<EvaluationStop>(result));
    QCOMPARE(std::get<EvaluationStop>(result), EvaluationStop::UsefulLifeOutOfRange);
}

// By the law the threshold of 410.00 gives way to the law's limits: every
// amount above 0 gets a schedule.
void TestEvaluation::byTheLawAnyAmountAboveZeroCounts() {
    // Without byLaw, 0,01 stops because it is below the 410,00 threshold. With byLaw set, the same
    // amount yields a request that keeps 0.01 and carries the flag.
    EvaluationInputs inputs = netInputs("01.07.2018", "0,01");
    QVERIFY(std::holds_alternative<EvaluationStop>(EvaluateInputs(inputs)));
    inputs.byLaw = true;
    const auto request = std::get<ScheduleRequest>(EvaluateInputs(inputs));
    QCOMPARE(request.amount, 0.01);
    QVERIFY(request.byLaw);
    // A whole string moved in: GCC 12 at -O3 warns of an overlap that cannot
    // happen when a short literal is assigned here (-Wrestrict).
    inputs.amountText = std::string(1, '0');
    // Even by the law, "0" counts as no amount at all rather than as an amount that is too small.
    QCOMPARE(std::get<EvaluationStop>(EvaluateInputs(inputs)), EvaluationStop::AmountMissing);
}

void TestEvaluation::stops() {
    QFETCH(QString, date);
    QFETCH(QString, amount);
    QFETCH(bool, vatSelected);
    QFETCH(bool, gross);
    QFETCH(double, vat);
    QFETCH(EvaluationStop, stop);

    EvaluationInputs inputs = netInputs(date.toUtf8().constData(), amount.toUtf8().constData());
    inputs.vatSelected = vatSelected;
    inputs.gross = gross;
    // The rate is captured by value, so each row's lambda returns that row's rate, including -1.0.
    inputs.vatPercent = [vat] {
        return vat;
    };
    const EvaluationResult result = EvaluateInputs(inputs);
    QVERIFY(std::holds_alternative<EvaluationStop>(result));
    QCOMPARE(std::get<EvaluationStop>(result), stop);
}

// NoScheduleText re-reads the raw date text to name the date. Impossible days are echoed as
// dd.mm.yyyy: "31.2.25" becomes 31.02.2025, and "31.4." takes the pinned year 2026. A year outside
// the range is quoted exactly as typed (20255).
void TestEvaluation::impossibleDatesAreNamed_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("31 February") << "31.02.2025"
                                 << "Kein Plan: Den 31.02.2025 gibt es nicht.";
    QTest::newRow("short form") << "31.2.25"
                                << "Kein Plan: Den 31.02.2025 gibt es nicht.";
    QTest::newRow("month 13") << "1.13.2025"
                              << "Kein Plan: Den 01.13.2025 gibt es nicht.";
    QTest::newRow("without a year") << "31.4."
                                    << "Kein Plan: Den 31.04.2026 gibt es nicht.";
    QTest::newRow("1899") << "1.1.1899"
                          << "Kein Plan: Das Jahr 1899 liegt nicht zwischen 1950 und 2999.";
    QTest::newRow("five-digit year")
        << "15.08.20255"
        << "Kein Plan: Das Jahr 20255 liegt nicht zwischen 1950 und 2999.";
    QTest::newRow("unreadable") << "15."
                                << "Kein Plan: Das Anschaffungsdatum ist nicht lesbar.";
}

void TestEvaluation::impossibleDatesAreNamed() {
    QFETCH(QString, date);
    QFETCH(QString, text);
    const EvaluationResult result = EvaluateInputs(netInputs(date.toUtf8().constData(), "1000"));
    QVERIFY(std::holds_alternative<EvaluationStop>(result));
    QCOMPARE(QString::fromStdString(
                 NoScheduleText(std::get<EvaluationStop>(result), date.toStdString())),
             text);
}

// Without a VAT entry (no VAT table, say) a net amount still has its schedule.
void TestEvaluation::netAmountNeedsNoVatEntry() {
    EvaluationInputs inputs = netInputs("01.07.2006", "1000");
    inputs.vatSelected = false;
    // An empty callable is only acceptable because, with gross false, EvaluateInputs never calls
    // it.
    inputs.vatPercent = nullptr;
    const EvaluationResult result = EvaluateInputs(inputs);
    QVERIFY(std::holds_alternative<ScheduleRequest>(result));
    QCOMPARE(std::get<ScheduleRequest>(result).amount, 1000.0);
}

// Gross amounts are divided by 1 + rate/100 and rounded to cents: 1000 / 1.19 = 840.336… gives
// 840.34, and 1070 / 1.07 gives 1000. A net amount passes through unchanged whatever the rate.
void TestEvaluation::amounts_data() {
    QTest::addColumn<QString>("amount");
    QTest::addColumn<bool>("gross");
    QTest::addColumn<double>("vat");
    QTest::addColumn<double>("net");

    QTest::newRow("410,01 is enough") << "410,01" << false << 19.0 << 410.01;
    QTest::newRow("gross 1190 at 19 %") << "1190,00" << true << 19.0 << 1000.0;
    QTest::newRow("gross amount rounded to cents") << "1000" << true << 19.0 << 840.34;
    QTest::newRow("net ignores the rate") << "1190,00" << false << 19.0 << 1190.0;
    QTest::newRow("gross at a zero rate") << "500" << true << 0.0 << 500.0;
    QTest::newRow("gross at 7 %") << "1070" << true << 7.0 << 1000.0;
}

void TestEvaluation::amounts() {
    QFETCH(QString, amount);
    QFETCH(bool, gross);
    QFETCH(double, vat);
    QFETCH(double, net);

    EvaluationInputs inputs = netInputs("01.07.2006", amount.toUtf8().constData());
    inputs.gross = gross;
    inputs.vatPercent = [vat] {
        return vat;
    };
    const EvaluationResult result = EvaluateInputs(inputs);
    QVERIFY(std::holds_alternative<ScheduleRequest>(result));
    QCOMPARE(std::get<ScheduleRequest>(result).amount, net);
}

// The date may be written with a dot after the month and no year ("15.8."), or as four bare digits
// read as day then month ("1508"). Two-digit years 52 and 05 become 1952 and 2005. The useful life
// is read like atoi: leading blanks are skipped and trailing text is ignored, so " 12 Jahre" gives
// 12.
void TestEvaluation::readsMonthAndYear_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("years");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("life");

    QTest::newRow("summer date") << "01.07.2006"
                                 << "10" << 7 << 2006 << 10;
    QTest::newRow("no year is this year") << "15.8."
                                          << "5" << 8 << 2026 << 5;
    QTest::newRow("day and month in digits") << "1508"
                                             << "5" << 8 << 2026 << 5;
    QTest::newRow("year 52 is 1952") << "1.3.52"
                                     << "5" << 3 << 1952 << 5;
    QTest::newRow("January") << "15.01.2006"
                             << "3" << 1 << 2006 << 3;
    QTest::newRow("two-digit year") << "1.12.05"
                                    << "7" << 12 << 2005 << 7;
    QTest::newRow("years read like atoi") << "1.1.2010"
                                          << " 12 Jahre" << 1 << 2010 << 12;
    QTest::newRow("longest life") << "1.1.2010"
                                  << "999" << 1 << 2010 << 999;
}

void TestEvaluation::readsMonthAndYear() {
    QFETCH(QString, date);
    QFETCH(QString, years);
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(int, life);

    EvaluationInputs inputs = netInputs(date.toUtf8().constData(), "1000");
    inputs.yearsText = years.toStdString();
    // std::get throws std::bad_variant_access if EvaluateInputs returns a stop instead, so the row
    // cannot pass on a refused input.
    const auto request = std::get<ScheduleRequest>(EvaluateInputs(inputs));
    QCOMPARE(request.month, month);
    QCOMPARE(request.year, year);
    QCOMPARE(request.years, life);
}

// For an asset that is not movable, the request is straight-line and marked forceLinear even
// though linear was left false. For a movable asset, both flags follow the input and stay false.
void TestEvaluation::notMovableForcesStraightLine() {
    EvaluationInputs inputs = netInputs("01.07.2006", "1000");
    inputs.movable = false;
    inputs.linear = false;
    const auto request = std::get<ScheduleRequest>(EvaluateInputs(inputs));
    QVERIFY(request.linear);
    QVERIFY(request.forceLinear);

    inputs.movable = true;
    const auto movable = std::get<ScheduleRequest>(EvaluateInputs(inputs));
    QVERIFY(!movable.linear);
    QVERIFY(!movable.forceLinear);
}

// The callback counts its own calls. A net evaluation must not call it at all, and one gross
// evaluation calls it exactly once.
void TestEvaluation::vatRateIsAskedOnlyForGrossAmounts() {
    int asked = 0;
    EvaluationInputs inputs = netInputs("01.07.2006", "1000");
    inputs.vatPercent = [&asked] {
        ++asked;
        return 19.0;
    };
    EvaluateInputs(inputs);
    QCOMPARE(asked, 0);
    inputs.gross = true;
    EvaluateInputs(inputs);
    QCOMPARE(asked, 1);
}

// 1.125 is exact in binary and rounds up to 1.13. The double nearest 2.675 lies just below the
// half, so it rounds to 2.67. With 0 decimals, 2.5 goes to 3, so halves are not rounded to even.
void TestEvaluation::roundsToDecimals_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("rounded");
    // 1190 / 1.19 is not exactly 1000 as a double; rounding to two decimals must bring it back to
    // 1000.
    QTest::newRow("cents") << 1190.0 / 1.19 << 2 << 1000.0;
    QTest::newRow("exact half up") << 1.125 << 2 << 1.13;
    QTest::newRow("held below half") << 2.675 << 2 << 2.67;
    QTest::newRow("negative") << -3.456 << 2 << -3.46;
    QTest::newRow("whole") << 2.5 << 0 << 3.0;
}

void TestEvaluation::roundsToDecimals() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(double, rounded);
    QCOMPARE(RoundToDecimals(value, decimals), rounded);
}

// QTEST_APPLESS_MAIN creates no application object, which is enough here because only plain
// functions are called.
QTEST_APPLESS_MAIN(TestEvaluation)
#include "tst_evaluation.moc"
