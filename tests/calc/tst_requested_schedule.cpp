// The schedule as the window, the printout and afaplan show it: by the plain
// rule, or by the law in force at the date of acquisition.
#include "calc/evaluation.h"
#include "calc/requested_schedule.h"
#include "platform/clock.h"

#include <QTest>

#include <cstdlib>

namespace {

// One input as the window would take it. Fields stay in this order because some rows fill them by
// position, as Case{date, amount, gross, vat, years}. The defaults are a net amount, 19 % VAT, 10
// years, a movable asset, the declining method, the law of the day, the memo value kept and no
// chosen treatment.
struct Case {
    QString date;
    QString amount;
    bool gross = false;
    double vat = 19.0;
    // The useful life in years. It reaches the evaluation as text through std::to_string.
    int years = 10;
    bool movable = true;
    bool linear = false;
    QString asset = {};
    bool byLaw = true;
    // nullopt leaves the treatment to the law of the date. A value is checked against that law,
    // and where the law does not allow it, a hint names the refusal and the treatment actually
    // used.
    std::optional<WriteOffChoice> writeOff = std::nullopt;
    bool software = false;
    // Keeps 1.00 on the books at the end of a depreciation. The immediate write-off rows still end
    // at 0.00 with it set, and an asset of 1 EUR keeps nothing back.
    bool memo = true;
};

// Runs one Case through the same two steps as the program. EvaluateInputs parses and checks the
// texts, and only a ScheduleRequest goes on to ComputeRequestedSchedule. Any other result yields a
// default-built RequestedSchedule.
RequestedSchedule scheduleOf(const Case& c) {
    EvaluationInputs inputs;
    inputs.yearsText = std::to_string(c.years);
    // Date and amount go in as text, with the amount in a decimal comma as in "409,03", so the
    // parsing of the input is exercised as well.
    inputs.dateText = c.date.toStdString();
    inputs.amountText = c.amount.toStdString();
    // VAT is always marked as selected. Whether the amount is made net depends on gross alone.
    inputs.vatSelected = true;
    // The rate is read through a callable. Capturing vat by value keeps it valid after c is gone.
    inputs.vatPercent = [vat = c.vat] {
        return vat;
    };
    inputs.gross = c.gross;
    inputs.movable = c.movable;
    inputs.linear = c.linear;
    inputs.memo = c.memo;
    inputs.byLaw = c.byLaw;
    inputs.assetNumber = c.asset.toStdString();
    inputs.writeOff = c.writeOff;
    inputs.software = c.software;
    // EvaluateInputs returns a variant, so the alternative is tested before std::get, which would
    // otherwise throw.
    const EvaluationResult result = EvaluateInputs(inputs);
    if (!std::holds_alternative<ScheduleRequest>(result))
        return {};
    return ComputeRequestedSchedule(std::get<ScheduleRequest>(result));
}

// Joins the cells of one row with ';' so that a whole row compares as one string. In the expected
// texts the cells are the year, the rate, the method, the write-off of that year, the total so far
// and the book value left.
QString rowText(const ScheduleRowTexts& row) {
    QStringList cells;
    for (const std::string& cell : row)
        cells << QString::fromStdString(cell);
    return cells.join(QLatin1Char(';'));
}

// 10,000 EUR net with every default. The rows below trace each change of the declining method on
// this one amount.
Case declining(const QString& date) {
    return {date, "10000"};
}

// The same defaults as declining with any amount. It is used for the low-value limits, where the
// amount alone decides the treatment.
Case net(const QString& date, const QString& amount) {
    return {date, amount};
}

// Sets the life in years and the chosen treatment. Everything else keeps the Case defaults.
Case chosen(const QString& date, const QString& amount, int years,
            std::optional<WriteOffChoice> choice) {
    Case c{date, amount};
    c.years = years;
    c.writeOff = choice;
    return c;
}

// The amount is gross and vat is the rate the user entered. By the law this rate gives way to the
// rate in force on the date of acquisition.
Case gross(const QString& date, const QString& amount, double vat) {
    Case c{date, amount};
    c.gross = true;
    c.vat = vat;
    return c;
}

} // namespace

// Lets QTest carry a whole Case in a single data column.
Q_DECLARE_METATYPE(Case)

class TestRequestedSchedule : public QObject {
    Q_OBJECT
private slots:
    // Fixes the zone and the clock before any row runs. Dates are read as Berlin local time and
    // today is 16.12.2026 at 12:00, so no result depends on the machine or the day of the run.
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        // tzset makes the C library pick up the TZ just set. Without it, local time could still
        // follow the previous zone.
        tzset();
        platform::setNowForTesting(*platform::makeLocalTime(2026, 12, 16, 12, 0, 0, -1));
    }
    void followsTheLawOfTheDay_data();
    void followsTheLawOfTheDay();
    void namesTheRuleApplied_data();
    void namesTheRuleApplied();
    void plainRuleKeepsItsFiguresAndHints();
    void choicesTheLawLeaves_data();
    void choicesTheLawLeaves();
    void vatRateOfTheDay_data();
    void vatRateOfTheDay();
    void choiceWords_data();
    void choiceWords();
};

// The day before and the day of each change in the law table: the first row
// (and the last where the method writes off in other ways) worked out by hand.
void TestRequestedSchedule::followsTheLawOfTheDay_data() {
    // An empty last means only the first row is compared.
    QTest::addColumn<Case>("input");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");

    // 10 years, 10,000 EUR: a December acquisition writes off one month.
    QTest::newRow("31.12.2000 3-fold, 30 %")
        << declining("31.12.2000") << 11 << "2000;30.00;Degressiv;250.00;250.00;9750.00"
        << "";
    // A January date leaves no part year: 20 % of 10,000 is 2,000 for the full year, with 10 rows.
    // A date cut short in its first year gives 11 rows.
    QTest::newRow("01.01.2001 2-fold, 20 %")
        << declining("01.01.2001") << 10 << "2001;20.00;Degressiv;2000.00;2000.00;8000.00"
        << "";
    // One month at 20 %: 2000 / 12 = 166.67, leaving 9833.33.
    QTest::newRow("31.12.2005 20 %")
        << declining("31.12.2005") << 11 << "2005;20.00;Degressiv;166.67;166.67;9833.33"
        << "";
    QTest::newRow("01.01.2006 30 %")
        << declining("01.01.2006") << 10 << "2006;30.00;Degressiv;3000.00;3000.00;7000.00"
        << "";
    QTest::newRow("31.12.2007 30 %")
        << declining("31.12.2007") << 11 << "2007;30.00;Degressiv;250.00;250.00;9750.00"
        << "";
    // Straight-line at 1000 a year, but only 999.00 in 2017, so that 1.00 stays as the memo value:
    // 9999.00 in all.
    QTest::newRow("01.01.2008 straight-line")
        << declining("01.01.2008") << 10 << "2008;10.00;Linear;1000.00;1000.00;9000.00"
        << "2017;10.00;Linear;999.00;9999.00;1.00";
    QTest::newRow("31.12.2008 straight-line")
        << declining("31.12.2008") << 11 << "2008;10.00;Linear;83.33;83.33;9916.67"
        << "";
    QTest::newRow("01.01.2009 2.5-fold, 25 %")
        << declining("01.01.2009") << 10 << "2009;25.00;Degressiv;2500.00;2500.00;7500.00"
        << "";
    QTest::newRow("31.12.2010 25 %")
        << declining("31.12.2010") << 11 << "2010;25.00;Degressiv;208.33;208.33;9791.67"
        << "";
    QTest::newRow("01.01.2011 straight-line")
        << declining("01.01.2011") << 10 << "2011;10.00;Linear;1000.00;1000.00;9000.00"
        << "";
    QTest::newRow("31.12.2019 straight-line")
        << declining("31.12.2019") << 11 << "2019;10.00;Linear;83.33;83.33;9916.67"
        << "";
    QTest::newRow("01.01.2020 25 %")
        << declining("01.01.2020") << 10 << "2020;25.00;Degressiv;2500.00;2500.00;7500.00"
        << "";
    QTest::newRow("31.12.2022 25 %")
        << declining("31.12.2022") << 11 << "2022;25.00;Degressiv;208.33;208.33;9791.67"
        << "";
    QTest::newRow("01.01.2023 straight-line")
        << declining("01.01.2023") << 10 << "2023;10.00;Linear;1000.00;1000.00;9000.00"
        << "";
    // A March date counts 10 months: 1000 × 10 / 12 = 833.33. The next day counts 9 months at 20
    // %: 2000 × 9 / 12 = 1500.00.
    QTest::newRow("31.03.2024 straight-line, 10 months")
        << declining("31.03.2024") << 11 << "2024;10.00;Linear;833.33;833.33;9166.67"
        << "";
    QTest::newRow("01.04.2024 2-fold, 20 %, 9 months")
        << declining("01.04.2024") << 11 << "2024;20.00;Degressiv;1500.00;1500.00;8500.00"
        << "";
    QTest::newRow("31.12.2024 20 %")
        << declining("31.12.2024") << 11 << "2024;20.00;Degressiv;166.67;166.67;9833.33"
        << "";
    QTest::newRow("01.01.2025 straight-line")
        << declining("01.01.2025") << 10 << "2025;10.00;Linear;1000.00;1000.00;9000.00"
        << "";
    // A June date counts 7 months: 1000 × 7 / 12 = 583.33. From July, 6 months at 30 % give 3000 ×
    // 6 / 12 = 1500.00.
    QTest::newRow("30.06.2025 straight-line, 7 months")
        << declining("30.06.2025") << 11 << "2025;10.00;Linear;583.33;583.33;9416.67"
        << "";
    QTest::newRow("01.07.2025 30 %, 6 months")
        << declining("01.07.2025") << 11 << "2025;30.00;Degressiv;1500.00;1500.00;8500.00"
        << "";
    QTest::newRow("31.12.2027 30 %")
        << declining("31.12.2027") << 11 << "2027;30.00;Degressiv;250.00;250.00;9750.00"
        << "";
    QTest::newRow("01.01.2028 straight-line")
        << declining("01.01.2028") << 10 << "2028;10.00;Linear;1000.00;1000.00;9000.00"
        << "";
    // linear set by the user yields straight-line even on a date whose law allows the declining
    // method.
    Case chosenLinear = declining("01.01.2020");
    chosenLinear.linear = true;
    QTest::newRow("straight-line as chosen in 2020")
        << chosenLinear << 10 << "2020;10.00;Linear;1000.00;1000.00;9000.00"
        << "";

    // Low-value limits: at the limit at once, a cent above a schedule.
    QTest::newRow("31.12.2001 at 409.03 at once")
        << net("31.12.2001", "409,03") << 1 << "2001;100.00;Sofortabzug;409.03;409.03;0.00"
        << "2001;100.00;Sofortabzug;409.03;409.03;0.00";
    // One December month at 20 %: 409.04 × 0.2 / 12 = 6.82, leaving 402.22.
    QTest::newRow("31.12.2001 409.04 depreciated")
        << net("31.12.2001", "409,04") << 11 << "2001;20.00;Degressiv;6.82;6.82;402.22"
        << "";
    QTest::newRow("01.01.2002 at 410.00 at once")
        << net("01.01.2002", "410") << 1 << "2002;100.00;Sofortabzug;410.00;410.00;0.00"
        << "";
    // A full year at 20 %: 410.01 × 0.2 = 82.00 after rounding, leaving 328.01.
    QTest::newRow("01.01.2002 410.01 depreciated")
        << net("01.01.2002", "410,01") << 10 << "2002;20.00;Degressiv;82.00;82.00;328.01"
        << "";
    QTest::newRow("31.12.2007 at 410.00 at once")
        << net("31.12.2007", "410") << 1 << "2007;100.00;Sofortabzug;410.00;410.00;0.00"
        << "";
    QTest::newRow("01.01.2008 at 150.00 at once")
        << net("01.01.2008", "150") << 1 << "2008;100.00;Sofortabzug;150.00;150.00;0.00"
        << "";
    // 150.01 / 5 rounds to 30.00 a year. The fifth year takes 30.01, so the pool comes to exactly
    // 150.01 and ends at 0.00.
    QTest::newRow("01.01.2008 150.01 into the pool")
        << net("01.01.2008", "150,01") << 5 << "2008;20.00;Sammelposten;30.00;30.00;120.01"
        << "2012;20.00;Sammelposten;30.01;150.01;0.00";
    // The pool takes a full fifth in the year of acquisition, even for a December date.
    QTest::newRow("31.12.2009 1000.00 into the pool, no pro rata")
        << net("31.12.2009", "1000") << 5 << "2009;20.00;Sammelposten;200.00;200.00;800.00"
        << "2013;20.00;Sammelposten;200.00;1000.00;0.00";
    // Just above the pool, 25 % declining for one month: 1000.01 × 0.25 / 12 = 20.83, leaving
    // 979.18.
    QTest::newRow("31.12.2009 1000.01 depreciated")
        << net("31.12.2009", "1000,01") << 11 << "2009;25.00;Degressiv;20.83;20.83;979.18"
        << "";
    QTest::newRow("01.01.2010 at 410.00 at once")
        << net("01.01.2010", "410") << 1 << "2010;100.00;Sofortabzug;410.00;410.00;0.00"
        << "";
    // 25 % of 410.01 is 102.50 after rounding, leaving 307.51. The pool shows up only as a hint.
    QTest::newRow("01.01.2010 410.01 depreciated, the pool only a choice")
        << net("01.01.2010", "410,01") << 10 << "2010;25.00;Degressiv;102.50;102.50;307.51"
        << "";
    QTest::newRow("31.12.2017 at 410.00 at once")
        << net("31.12.2017", "410") << 1 << "2017;100.00;Sofortabzug;410.00;410.00;0.00"
        << "";
    QTest::newRow("01.01.2018 at 800.00 at once")
        << net("01.01.2018", "800") << 1 << "2018;100.00;Sofortabzug;800.00;800.00;0.00"
        << "";
    // From 2018 the default for depreciation here is straight-line: 800.01 × 10 % = 80.00.
    QTest::newRow("01.01.2018 800.01 depreciated")
        << net("01.01.2018", "800,01") << 10 << "2018;10.00;Linear;80.00;80.00;720.01"
        << "";
    // The low-value limit holds only for movable assets. 300 over 10 years is 30 a year, with the
    // last year at 29.00 to keep the 1.00 memo value.
    Case immovable = net("01.01.2018", "300");
    immovable.movable = false;
    QTest::newRow("an immovable asset below the limit is depreciated")
        << immovable << 10 << "2018;10.00;Linear;30.00;30.00;270.00"
        << "2027;10.00;Linear;29.00;299.00;1.00";

    // VAT of the date of acquisition, of the chosen kind.
    QTest::newRow("15.08.2020 1160 gross is 1000 net at 16 %")
        << gross("15.08.2020", "1160", 19.0) << 11 << "2020;25.00;Degressiv;104.17;104.17;895.83"
        << "";
    // 1190 / 1.19 = 1000 net. June to December is 7 months at 25 %: 250 × 7 / 12 = 145.83.
    QTest::newRow("30.06.2020 1190 gross at 19 %")
        << gross("30.06.2020", "1190", 19.0) << 11 << "2020;25.00;Degressiv;145.83;145.83;854.17"
        << "";
    // From 01.07.2020, 16 % applies although 19 % is entered: 1160 / 1.16 = 1000, and 6 months
    // give 125.00.
    QTest::newRow("01.07.2020 1160 gross at 16 %")
        << gross("01.07.2020", "1160", 19.0) << 11 << "2020;25.00;Degressiv;125.00;125.00;875.00"
        << "";
    QTest::newRow("31.12.2020 1160 gross at 16 %")
        << gross("31.12.2020", "1160", 19.0) << 11 << "2020;25.00;Degressiv;20.83;20.83;979.17"
        << "";
    QTest::newRow("01.01.2021 1190 gross at 19 %")
        << gross("01.01.2021", "1190", 19.0) << 10 << "2021;25.00;Degressiv;250.00;250.00;750.00"
        << "";
    // The entered 7 % gives way to the reduced rate of the day: 1050 / 1.05 = 1000. August to
    // December gives 250 × 5 / 12 = 104.17, as in the row with 16 %.
    QTest::newRow("15.08.2020 reduced: 1050 gross at 5 %")
        << gross("15.08.2020", "1050", 7.0) << 11 << "2020;25.00;Degressiv;104.17;104.17;895.83"
        << "";
    QTest::newRow("31.12.2006 1160 gross at 16 %")
        << gross("31.12.2006", "1160", 19.0) << 11 << "2006;30.00;Degressiv;25.00;25.00;975.00"
        << "";
    QTest::newRow("01.01.2007 1190 gross at 19 %")
        << gross("01.01.2007", "1190", 19.0) << 10 << "2007;30.00;Degressiv;300.00;300.00;700.00"
        << "";
    // 1150 at 15 % is 1000 net, and 10 months at 30 % give 250.00. From 01.04.1998, 1160 at 16 %
    // with 9 months gives 225.00.
    QTest::newRow("31.03.1998 1150 gross at 15 %")
        << gross("31.03.1998", "1150", 19.0) << 11 << "1998;30.00;Degressiv;250.00;250.00;750.00"
        << "";
    QTest::newRow("01.04.1998 1160 gross at 16 %")
        << gross("01.04.1998", "1160", 19.0) << 11 << "1998;30.00;Degressiv;225.00;225.00;775.00"
        << "";
    // An entered rate of 0 is not replaced, so 1000 stays 1000 net.
    QTest::newRow("a tax-free entry keeps its rate")
        << gross("15.08.2020", "1000", 0.0) << 11 << "2020;25.00;Degressiv;104.17;104.17;895.83"
        << "";

    // Computers with a one-year life from 2021.
    Case computer = net("01.03.2021", "1499");
    // A one-year life with this asset number is written off in full in the year of purchase: 1499
    // less the 1.00 memo value.
    computer.years = 1;
    computer.asset = "6.14.3.2";
    QTest::newRow("computer bought 2021, one year: all at once but the memo value")
        << computer << 1 << "2021;100.00;Linear;1498.00;1498.00;1.00"
        << "2021;100.00;Linear;1498.00;1498.00;1.00";
    Case computerNoMemo = computer;
    computerNoMemo.memo = false;
    QTest::newRow("computer bought 2021, one year, no memo value: all at once")
        << computerNoMemo << 1 << "2021;100.00;Linear;1499.00;1499.00;0.00"
        << "2021;100.00;Linear;1499.00;1499.00;0.00";
    // With 1 EUR the memo value would take the whole amount, so 1.00 is written off and 0.00 kept.
    Case computerOneEuro = computer;
    computerOneEuro.amount = "1";
    QTest::newRow("computer of 1 EUR: nothing to keep back")
        << computerOneEuro << 1 << "2021;100.00;Linear;1.00;1.00;0.00"
        << "2021;100.00;Linear;1.00;1.00;0.00";
    // The same one-year life with another asset number is cut to months. 1499 × 10 / 12 = 1249.17
    // in 2021, then 248.83 in 2022 with 1.00 kept.
    Case mainframe = computer;
    mainframe.asset = "6.14.3.1";
    QTest::newRow("another asset type: pro rata")
        << mainframe << 2 << "2021;100.00;Linear;1249.17;1249.17;249.83"
        << "2022;100.00;Linear;248.83;1498.00;1.00";
}

void TestRequestedSchedule::followsTheLawOfTheDay() {
    QFETCH(Case, input);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, last);

    // Every row of the table yields at least one schedule row, which front() and back() below rely
    // on.
    const RequestedSchedule schedule = scheduleOf(input);
    const std::vector<ScheduleRowTexts> texts = ScheduleTexts(schedule.rows);
    QCOMPARE(int(texts.size()), rows);
    QCOMPARE(rowText(texts.front()), first);
    if (!last.isEmpty())
        QCOMPARE(rowText(texts.back()), last);
    // Checked before front() so that an empty hint list fails the test instead of reading past the
    // end.
    QVERIFY(!schedule.hints.empty());
    QCOMPARE(schedule.hints.front().topic, LawHint::Topic::AppliedRule);
}

// Each row holds the complete hint text, joined with newlines, so order matters: the rule applied,
// then what could be chosen instead, then the VAT rule or a further note.
void TestRequestedSchedule::namesTheRuleApplied_data() {
    QTest::addColumn<Case>("input");
    QTest::addColumn<QString>("hints");

    QTest::newRow("declining 2020")
        << declining("15.08.2020")
        << "Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 29.06.2020: degressiv 25 % (höchstens "
           "2,5-fach linear und 25 %), dann linear.";
    QTest::newRow("not allowed 2015")
        << declining("15.06.2015")
        << "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressive AfA für diese Anschaffung "
           "nicht zulässig (§ 7 Abs. 2 EStG).";
    // years is set to 3 by position. Straight-line is then 33.33 % a year, above the 25 % cap on
    // the declining rate, so the declining method would not be higher.
    QTest::newRow("short life, declining would not be higher")
        << Case{"15.08.2020", "10000", false, 19.0, 3}
        << "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressiv nach § 7 Abs. 2 EStG i. d. F. "
           "vom 29.06.2020 (höchstens 2,5-fach linear und 25 %) wäre nicht höher.";
    QTest::newRow("low-value asset before 2002")
        << net("01.07.2001", "400")
        << "Berechnet nach § 6 Abs. 2 EStG a. F.: Sofortabzug als geringwertiges Wirtschaftsgut "
           "bis 409,03 EUR netto.\n"
           "Wahlweise auch: AfA über die Nutzungsdauer (§ 7 Abs. 1 EStG).";
    QTest::newRow("mandatory pool 2008")
        << net("01.07.2008", "500")
        << "Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 14.08.2007: Sammelposten über 150 bis "
           "1.000 EUR netto, in 5 Jahren je ein Fünftel.";
    QTest::newRow("the pool named as the other choice, then the VAT rate of the day")
        << gross("15.08.2020", "1160", 19.0)
        << "Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 29.06.2020: degressiv 25 % (höchstens "
           "2,5-fach linear und 25 %), dann linear.\n"
           "Wahlweise auch: Sammelposten (§ 6 Abs. 2a EStG).\n"
           "Berechnet nach § 28 Abs. 1 UStG i. d. F. vom 29.06.2020: netto aus brutto mit 16 % "
           "Umsatzsteuer, dem Satz am Anschaffungstag.";
    // The plan keeps counting by month. The half-year rule shows only as a hint.
    QTest::newRow("half-year rule before 2004 stays a hint")
        << declining("15.03.2002")
        << "Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 23.10.2000: degressiv 20 % (höchstens "
           "2-fach linear und 20 %), dann linear.\n"
           "Bei Anschaffung bis 2003 durfte das erste Jahr nach der Halbjahresregel abgeschrieben "
           "werden: im 1. Halbjahr voll, im 2. zur Hälfte (R 44 Abs. 2 EStR) – der Plan rechnet "
           "monatsgenau.";
    Case computer = net("01.03.2022", "1499");
    computer.years = 1;
    computer.asset = "6.14.3.2";
    QTest::newRow("computer with a one-year life")
        << computer
        << "Berechnet nach BMF-Schreiben vom 22.02.2022: Computerhardware und Software mit 1 Jahr "
           "Nutzungsdauer, voll im Anschaffungsjahr.";
    // Changing computer after the row above leaves that row as it was, because newRow streamed a
    // copy.
    computer.years = 3;
    QTest::newRow("computer with a longer life keeps the hint")
        << computer
        << "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressiv nach § 7 Abs. 2 EStG i. d. F. "
           "vom 29.06.2020 (höchstens 2,5-fach linear und 25 %) wäre nicht höher.\n"
           "Für Computerhardware und Software darf bei Anschaffung ab 2021 eine Nutzungsdauer von "
           "1 Jahr angesetzt werden (BMF-Schreiben vom 22.02.2022).";
}

void TestRequestedSchedule::namesTheRuleApplied() {
    QFETCH(Case, input);
    QFETCH(QString, hints);
    // The hints are joined into one string, so any extra, missing or reordered hint fails the
    // comparison.
    QCOMPARE(QString::fromStdString(JoinHintTexts(scheduleOf(input).hints, "\n")), hints);
}

// Without the choice the figures stay those of the plain rule; the hints say
// where the law of the day departs, the VAT rate of that day among them.
void TestRequestedSchedule::plainRuleKeepsItsFiguresAndHints() {
    // byLaw off keeps the entered rate: the amount is made net with 19 % although 16 % was in
    // force on 15.08.2020.
    Case c = gross("15.08.2020", "1160", 19.0);
    c.byLaw = false;
    const RequestedSchedule schedule = scheduleOf(c);
    // 1160 / 1.19 = 974.79; 30 % for five months.
    QCOMPARE(rowText(ScheduleTexts(schedule.rows).front()),
             QStringLiteral("2020;30.00;Degressiv;121.85;121.85;852.94"));
    const QString hints = QString::fromStdString(JoinHintTexts(schedule.hints, "\n"));
    QVERIFY2(hints.contains("Am Anschaffungstag galt der allgemeine Steuersatz von 16 % – der "
                            "Plan rechnet mit 19 %."),
             qPrintable(hints));
    // Under the plain rule no hint claims to be the rule applied. The hints only mark where the
    // law of the day departs.
    for (const LawHint& hint : schedule.hints)
        QVERIFY(hint.topic != LawHint::Topic::AppliedRule);

    // The threshold of the plain rule: no schedule up to 410.00.
    Case small = net("01.07.2018", "400");
    small.byLaw = false;
    // 400 lies under the plain threshold, so no rows are made, although the date's own limit would
    // be 800.
    QVERIFY(scheduleOf(small).rows.empty());
}

// What the user chose among the treatments the law of the date allows, and
// what gives way where it does not: the rows and every hint. From 2010 an
// item above 150 EUR (250 EUR from 2018) up to 1,000 EUR may go into the pool
// instead of the immediate write-off or ordinary depreciation (§ 6 Abs. 2a
// EStG); in 2008 and 2009 the immediate write-off up to 150 EUR and the pool
// above were compulsory; the one-year life of computers and software holds
// from 2021 (BMF letter of 22.02.2022).
void TestRequestedSchedule::choicesTheLawLeaves_data() {
    // hints holds the whole joined text. Where a choice is refused, the refusal comes first, then
    // the rule applied.
    QTest::addColumn<Case>("input");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("hints");

    // Shared text for the 2019 rows that end in straight-line depreciation.
    const QString straightLine2019 =
        "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressive AfA "
        "für diese Anschaffung nicht zulässig (§ 7 Abs. 2 EStG).";
    // 13 years from May: if depreciation is chosen, the first year has 8 of 156 months. With no
    // choice the immediate write-off takes all 500.
    QTest::newRow("2019, 500: the immediate write-off by default, both others named")
        << chosen("15.05.2019", "500", 13, std::nullopt) << 1
        << "2019;100.00;Sofortabzug;500.00;500.00;0.00"
        << "Berechnet nach § 6 Abs. 2 EStG i. d. F. vom 27.06.2017: Sofortabzug als "
           "geringwertiges Wirtschaftsgut bis 800 EUR netto.\n"
           "Wahlweise auch: Sammelposten (§ 6 Abs. 2a EStG) oder AfA über die Nutzungsdauer "
           "(§ 7 Abs. 1 EStG).";
    // 500 / 5 = 100 a year. The pool floor in 2019 is 250, which 500 exceeds.
    QTest::newRow("2019, 500: the pool chosen")
        << chosen("15.05.2019", "500", 13, WriteOffChoice::Pool) << 5
        << "2019;20.00;Sammelposten;100.00;100.00;400.00"
        << "Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 27.06.2017: Sammelposten über 250 bis "
           "1.000 EUR netto, in 5 Jahren je ein Fünftel.\n"
           "Wahlweise auch: Sofortabzug als GWG (§ 6 Abs. 2 EStG) oder AfA über die "
           "Nutzungsdauer (§ 7 Abs. 1 EStG).";
    // 500 x 8 / 156 = 25.64.
    QTest::newRow("2019, 500: ordinary depreciation chosen")
        << chosen("15.05.2019", "500", 13, WriteOffChoice::Ordinary) << 14
        << "2019;7.69;Linear;25.64;25.64;474.36"
        << straightLine2019 +
               "\nWahlweise auch: Sofortabzug als GWG (§ 6 Abs. 2 EStG) oder Sammelposten (§ 6 "
               "Abs. 2a EStG).";
    // 250.00 is at the 2018 pool floor, not above it, so the pool is not named as an alternative.
    QTest::newRow("2018, 250.00: below the pool, no pool named")
        << chosen("01.01.2018", "250", 5, std::nullopt) << 1
        << "2018;100.00;Sofortabzug;250.00;250.00;0.00"
        << "Berechnet nach § 6 Abs. 2 EStG i. d. F. vom 27.06.2017: Sofortabzug als "
           "geringwertiges Wirtschaftsgut bis 800 EUR netto.\n"
           "Wahlweise auch: AfA über die Nutzungsdauer (§ 7 Abs. 1 EStG).";
    // Before 2018 the pool starts above 150, so 250 may go in at 250 / 5 = 50 a year.
    QTest::newRow("2017, 250.00: the pool from 150.01")
        << chosen("31.12.2017", "250", 5, WriteOffChoice::Pool) << 5
        << "2017;20.00;Sammelposten;50.00;50.00;200.00"
        << "Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 22.12.2009: Sammelposten über 150 bis "
           "1.000 EUR netto, in 5 Jahren je ein Fünftel.\n"
           "Wahlweise auch: Sofortabzug als GWG (§ 6 Abs. 2 EStG) oder AfA über die "
           "Nutzungsdauer (§ 7 Abs. 1 EStG).";
    // The LowValue choice is refused above 800 and falls back to ordinary depreciation: 1200 × 8 /
    // 156 = 61.54.
    QTest::newRow("2019, 1,200: the immediate write-off refused above 800")
        << chosen("15.05.2019", "1200", 13, WriteOffChoice::LowValue) << 14
        << "2019;7.69;Linear;61.54;61.54;1138.46"
        << "Die Wahl „Sofortabzug als GWG“ ist für diese Anschaffung nicht zulässig (nur bis 800 "
           "EUR netto); berechnet wird „AfA über die Nutzungsdauer“.\n" +
               straightLine2019;
    // In 2008 the pool is compulsory for this amount, so the Ordinary choice is replaced: 500 / 5
    // = 100.
    QTest::newRow("2008, 500: ordinary depreciation refused, the pool compulsory")
        << chosen("01.07.2008", "500", 5, WriteOffChoice::Ordinary) << 5
        << "2008;20.00;Sammelposten;100.00;100.00;400.00"
        << "Die Wahl „AfA über die Nutzungsdauer“ ist für diese Anschaffung nicht zulässig (über "
           "150 bis 1.000 EUR netto ist der Sammelposten vorgeschrieben); berechnet wird "
           "„Sammelposten“.\n"
           "Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 14.08.2007: Sammelposten über 150 bis "
           "1.000 EUR netto, in 5 Jahren je ein Fünftel.";
    // 150.00 is not above 150, so the compulsory immediate write-off applies instead of the chosen
    // pool.
    QTest::newRow("2009, 150.00: the pool refused, the immediate write-off compulsory")
        << chosen("31.12.2009", "150", 5, WriteOffChoice::Pool) << 1
        << "2009;100.00;Sofortabzug;150.00;150.00;0.00"
        << "Die Wahl „Sammelposten“ ist für diese Anschaffung nicht zulässig (nur über 150 bis "
           "1.000 EUR netto); berechnet wird „Sofortabzug als GWG“.\n"
           "Berechnet nach § 6 Abs. 2 EStG i. d. F. vom 14.08.2007: Sofortabzug als "
           "geringwertiges Wirtschaftsgut bis 150 EUR netto (vorgeschrieben).";
    // No pool exists before 2008. The fallback is 30 % declining over 5 years for one month, 500 ×
    // 0.3 / 12 = 12.50, in 6 rows.
    QTest::newRow("2007, 500: no pool before 2008")
        << chosen("31.12.2007", "500", 5, WriteOffChoice::Pool) << 6
        << "2007;30.00;Degressiv;12.50;12.50;487.50"
        << "Die Wahl „Sammelposten“ ist für diese Anschaffung nicht zulässig (einen Sammelposten "
           "gibt es für diesen Anschaffungstag nicht); berechnet wird „AfA über die "
           "Nutzungsdauer“.\n"
           "Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 26.04.2006: degressiv 30 % (höchstens "
           "3-fach linear und 30 %), dann linear.";
    Case immovable = chosen("15.05.2019", "500", 10, WriteOffChoice::Pool);
    immovable.movable = false;
    QTest::newRow("immovable: the pool refused")
        << immovable << 11 << "2019;10.00;Linear;33.33;33.33;466.67"
        << "Die Wahl „Sammelposten“ ist für diese Anschaffung nicht zulässig (nur für bewegliche "
           "Wirtschaftsgüter); berechnet wird „AfA über die Nutzungsdauer“.\n"
           "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressive AfA für diese Anschaffung "
           "nicht zulässig (§ 7 Abs. 2 EStG).";

    // No asset number, but software is set: the same one-year treatment as the computer rows, with
    // 1.00 kept.
    Case software = chosen("01.03.2022", "1499", 1, std::nullopt);
    software.software = true;
    QTest::newRow("software over one year from 2021, the memo value kept")
        << software << 1 << "2022;100.00;Linear;1498.00;1498.00;1.00"
        << "Berechnet nach BMF-Schreiben vom 22.02.2022: Computerhardware und Software mit 1 Jahr "
           "Nutzungsdauer, voll im Anschaffungsjahr.";
    // A one-year life before 2021 is refused outright: no rows, only the hint.
    Case computer2020 = chosen("31.12.2020", "1500", 1, std::nullopt);
    computer2020.asset = "6.14.3.2";
    QTest::newRow("computer of 2020 over one year: refused")
        << computer2020 << 0 << ""
        << "Eine Nutzungsdauer von 1 Jahr gilt für Computerhardware und Software erst ab dem Jahr "
           "2021 (BMF-Schreiben vom 22.02.2022); davor gilt die gewöhnliche Nutzungsdauer "
           "(AfA-Tabelle: 3 Jahre), und der Restbuchwert darf 2021 voll abgeschrieben werden.";
    // Starts from computer2020, but clears the asset number and marks the item as software.
    Case software2020 = computer2020;
    software2020.asset.clear();
    software2020.software = true;
    // 36 months from December 2020 reach into 2023, hence 4 rows.
    software2020.years = 3;
    // 1500 / 36 for December.
    QTest::newRow("software of 2020 over three years: the rest in 2021")
        << software2020 << 4 << "2020;33.33;Linear;41.67;41.67;1458.33"
        << "Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear, degressiv nach § 7 Abs. 2 EStG i. d. F. "
           "vom 29.06.2020 (höchstens 2,5-fach linear und 25 %) wäre nicht höher.\n"
           "Der Restbuchwert von Computerhardware und Software darf im Jahr 2021 voll "
           "abgeschrieben werden (BMF-Schreiben vom 22.02.2022).";
}

// Unlike followsTheLawOfTheDay, every hint is compared, and the first row only when there is one.
void TestRequestedSchedule::choicesTheLawLeaves() {
    QFETCH(Case, input);
    QFETCH(int, rows);
    QFETCH(QString, first);
    QFETCH(QString, hints);

    const RequestedSchedule schedule = scheduleOf(input);
    const std::vector<ScheduleRowTexts> texts = ScheduleTexts(schedule.rows);
    QCOMPARE(int(texts.size()), rows);
    // The refused 2020 computer expects no rows, and front() on an empty vector would be
    // undefined.
    if (rows > 0)
        QCOMPARE(rowText(texts.front()), first);
    QCOMPARE(QString::fromStdString(JoinHintTexts(schedule.hints, "\n")), hints);
}

// The VAT rate a gross amount is made net with, against the rates of the day
// of acquisition (today is 16.12.2026 here; the window reads no date before
// 1971, the table's earlier rates are tested with the hints).
void TestRequestedSchedule::vatRateOfTheDay_data() {
    QTest::addColumn<Case>("input");
    QTest::addColumn<QString>("hint");

    // The common head of the hint for a 2021 date. Each row appends the rate entered.
    const QString both2021 = "Am Anschaffungstag galten 19 % (allgemein) und 7 % (ermäßigt) – "
                             "der Plan rechnet mit ";
    // One Case is changed between rows. Each newRow takes a copy, so earlier rows keep their
    // values. Fields not reset carry over, as vat 19 does for the 1979 and 1968 dates.
    Case plain = gross("01.01.2021", "1160", 16.0);
    plain.byLaw = false;
    QTest::newRow("16 % in 2021, valid neither today nor then") << plain << both2021 + "16 %.";
    plain.vat = 5.0;
    QTest::newRow("5 % in 2021") << plain << both2021 + "5 %.";
    plain.date = "30.06.2020";
    plain.vat = 16.0;
    QTest::newRow("16 % the day before it began") << plain << both2021 + "16 %.";
    // A 2010 date keeps both 2021 rates in the hint, so the head built for 2021 serves here too.
    plain.date = "15.06.2010";
    plain.vat = 15.0;
    QTest::newRow("15 % in 2010") << plain << both2021 + "15 %.";
    plain.vat = 19.0;
    plain.date = "30.06.1983";
    QTest::newRow("30.06.1983: 13 %")
        << plain
        << "Am Anschaffungstag galt der allgemeine Steuersatz von 13 % – der Plan rechnet "
           "mit 19 %.";
    plain.date = "30.06.1979";
    QTest::newRow("30.06.1979: 12 %")
        << plain
        << "Am Anschaffungstag galt der allgemeine Steuersatz von 12 % – der Plan rechnet "
           "mit 19 %.";
    plain.date = "01.07.1968";
    QTest::newRow("01.07.1968: 11 %")
        << plain
        << "Am Anschaffungstag galt der allgemeine Steuersatz von 11 % – der Plan rechnet "
           "mit 19 %.";
    plain.date = "01.07.1979";
    plain.vat = 7.0;
    QTest::newRow("01.07.1979: reduced 6.5 %")
        << plain
        << "Am Anschaffungstag galt der ermäßigte Steuersatz von 6,5 % – der Plan "
           "rechnet mit 7 %.";
    // By the law the 13 % of the day is used: 1130 / 1.13 = 1000 net.
    QTest::newRow("by the law: 13 % on 01.07.1979")
        << gross("01.07.1979", "1130", 19.0)
        << "Berechnet nach § 12 Abs. 1 UStG i. d. F. vom 30.11.1978: netto aus brutto mit 13 % "
           "Umsatzsteuer, dem Satz am Anschaffungstag.";
}

// Only checks that the expected text is one whole element of the hints. Other hints may come
// before or after it.
void TestRequestedSchedule::vatRateOfTheDay() {
    QFETCH(Case, input);
    QFETCH(QString, hint);
    const RequestedSchedule schedule = scheduleOf(input);
    // Every row must still produce a schedule, so the hint is checked against a computed plan.
    QVERIFY(!schedule.rows.empty());
    QStringList texts;
    for (const LawHint& each : schedule.hints)
        texts << QString::fromStdString(each.text);
    QVERIFY2(texts.contains(hint), qPrintable(texts.join('\n')));
}

// The words afaplan and the settings read, the register's: exactly these.
void TestRequestedSchedule::choiceWords_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("choice"); // -1: not a choice
    QTest::newRow("afa") << "afa" << int(WriteOffChoice::Ordinary);
    QTest::newRow("gwg") << "gwg" << int(WriteOffChoice::LowValue);
    QTest::newRow("sammelposten") << "sammelposten" << int(WriteOffChoice::Pool);
    // Matching is case-sensitive, so "AfA" is not read.
    QTest::newRow("capitals") << "AfA" << -1;
    // An empty word gives no choice, which leaves the treatment to the law.
    QTest::newRow("empty: as the law provides") << "" << -1;
    QTest::newRow("the one-year life is no choice of treatment") << "einjahr" << -1;
}

// Reads a word into a choice. When one is read, it writes the choice back and expects the same
// word, so reading and writing stay inverses for the three accepted words.
void TestRequestedSchedule::choiceWords() {
    QFETCH(QString, word);
    QFETCH(int, choice);
    const std::optional<WriteOffChoice> read = WriteOffChoiceOfWord(word.toStdString());
    QCOMPARE(read ? int(*read) : -1, choice);
    // The QString is built from data and size, so it does not depend on a terminating null.
    if (read)
        QCOMPARE(QString::fromUtf8(WriteOffChoiceWord(*read).data(),
                                   qsizetype(WriteOffChoiceWord(*read).size())),
                 word);
}

// Runs the tests with a core application object only, without any GUI.
QTEST_GUILESS_MAIN(TestRequestedSchedule)
#include "tst_requested_schedule.moc"
