// The hints on the law in force at the date of acquisition, without a window.
#include "calc/evaluation.h"
#include "calc/law_hints.h"
#include "calc/law_table.h"

#include <QTest>

#include <cstdlib>

namespace {

// Splits a "dd.mm.yyyy" row date on its dots into day, month and year for HintFacts, followed by
// useful life, net amount, straight-line and movable in aggregate order. The plan's VAT rate and
// kind (set at 717) are left to their defaults. The text must have three parts, since at() is
// called with indices 0 to 2.
HintFacts factsOn(const QString& date, double netAmount, int years, bool linear, bool movable) {
    const QStringList parts = date.split(QLatin1Char('.'));
    return {parts.at(0).toInt(),
            parts.at(1).toInt(),
            parts.at(2).toInt(),
            years,
            netAmount,
            linear,
            movable};
}

// Joins all hints with newlines, so a whole list is compared as one string; rows expecting ""
// require the list to be empty.
QString hintTexts(const std::vector<LawHint>& hints) {
    return QString::fromStdString(JoinHintTexts(hints, "\n"));
}

// Expected text of the half-year hint, which halfYearRule requires for movable assets acquired up
// to 2003.
const QString kHalfYear = "Bei Anschaffung bis 2003 durfte das erste Jahr nach der "
                          "Halbjahresregel abgeschrieben werden: im 1. Halbjahr voll, im 2. zur "
                          "Hälfte (R 44 Abs. 2 EStR) – der Plan rechnet monatsgenau.";

// The "when" phrase follows the table's period: "im Jahr 2008" for a whole calendar year, "vom
// 01.01.2023 bis 31.03.2024" for a span that is not one calendar year.
QString notAllowed(const QString& when) {
    return "Degressive AfA ist für Anschaffungen " + when +
           " nicht zulässig – bitte ‚Linear abschreiben' wählen.";
}

// Expected immediate write-off text. The limit is passed as printed, "800" for whole euros and
// "409,03" with a decimal comma otherwise.
QString immediateWriteOff(const QString& limit, const QString& when) {
    return "Bis " + limit + " EUR netto ist bei Anschaffung " + when +
           " der Sofortabzug als geringwertiges Wirtschaftsgut möglich (§ 6 Abs. 2 EStG).";
}

// Expected text for the optional pool; lower is the amount the asset has to exceed, and the upper
// limit is always 1.000 EUR.
QString optionalPool(const QString& when, const QString& lower) {
    return "Bei Anschaffung " + when + " ist für ein Wirtschaftsgut über " + lower +
           " bis 1.000 EUR netto wahlweise ein Sammelposten möglich, der über 5 Jahre aufgelöst "
           "wird (§ 6 Abs. 2a EStG).";
}

// In 2008 and 2009 the pool is compulsory, so this text says the asset belongs outside this plan
// instead of offering a choice.
const QString kMandatoryPool = "Bei Anschaffung von 2008 bis 2009 gehört ein Wirtschaftsgut über "
                               "150 bis 1.000 EUR netto in den Sammelposten, der über 5 Jahre "
                               "aufgelöst wird (§ 6 Abs. 2a EStG) – nicht in diesen Plan.";

} // namespace

class TestLawHints : public QObject {
    Q_OBJECT
private slots:
    void decliningAcrossEveryChange_data();
    void decliningAcrossEveryChange();
    void decliningRateAgainstTheUsefulLife_data();
    void decliningRateAgainstTheUsefulLife();
    void lowValueAndPoolAroundEveryLimit_data();
    void lowValueAndPoolAroundEveryLimit();
    void halfYearRule_data();
    void halfYearRule();
    void grossAmountsAreJudgedNet();
    void summaryOfTheLawOnEveryDay_data();
    void summaryOfTheLawOnEveryDay();
    void shippedTableCoversEveryDateWithASource();
    void vatRatesSinceTheirStart_data();
    void vatRatesSinceTheirStart();
    void readsFactorAndCapAsExactFractions_data();
    void readsFactorAndCapAsExactFractions();
    void refusesMalformedTables_data();
    void refusesMalformedTables();
};

// A 10-year asset of 10,000 EUR: the schedule declines at 20 % before 2006 and
// at 30 % from 2006 on.
void TestLawHints::decliningAcrossEveryChange_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("hints");

    const QString tooHigh = "Degressiv sind für Anschaffungen %1 höchstens %2 zulässig (%3) – der "
                            "Plan rechnet mit 30 %.";
    // The allowed rate is the factor times the linear rate, capped: 3 × 10 % = 30 %, within the 30
    // % cap. The plan's 20 % is below it, hence "bis zu". A December acquisition before 2004 also
    // draws the half-year hint.
    QTest::newRow("31.12.2000 allowed 30 %, the plan uses 20 %")
        << "31.12.2000"
        << "Degressiv sind für Anschaffungen im Jahr 2000 bis zu 30 % zulässig (3-fach linear, "
           "max. 30 %) – der Plan rechnet mit 20 %.\n" +
               kHalfYear;
    // In 2001 to 2005 the allowed 2 × 10 % = 20 % equals the plan's rate, so there is nothing to
    // say; a January date draws no half-year hint either.
    QTest::newRow("01.01.2001 2-fold, 20 % as the plan") << "01.01.2001"
                                                         << "";
    QTest::newRow("31.12.2005 2-fold, 20 % as the plan") << "31.12.2005"
                                                         << "";
    QTest::newRow("01.01.2006 3-fold, 30 % as the plan") << "01.01.2006"
                                                         << "";
    QTest::newRow("31.12.2007 3-fold, 30 % as the plan") << "31.12.2007"
                                                         << "";
    QTest::newRow("01.01.2008 not allowed") << "01.01.2008" << notAllowed("im Jahr 2008");
    QTest::newRow("31.12.2008 not allowed") << "31.12.2008" << notAllowed("im Jahr 2008");
    // 2.5 × 10 % = 25 % is below the plan's 30 %, so the hint says "höchstens" and names the
    // plan's rate.
    QTest::newRow("01.01.2009 25 %")
        << "01.01.2009" << tooHigh.arg("im Jahr 2009", "25 %", "2,5-fach linear, max. 25 %");
    QTest::newRow("31.12.2010 25 %")
        << "31.12.2010" << tooHigh.arg("im Jahr 2010", "25 %", "2,5-fach linear, max. 25 %");
    QTest::newRow("01.01.2011 not allowed") << "01.01.2011" << notAllowed("im Jahr 2011");
    QTest::newRow("15.06.2015 not allowed") << "15.06.2015" << notAllowed("im Jahr 2015");
    QTest::newRow("31.12.2019 not allowed") << "31.12.2019" << notAllowed("im Jahr 2019");
    QTest::newRow("01.01.2020 25 %")
        << "01.01.2020" << tooHigh.arg("im Jahr 2020", "25 %", "2,5-fach linear, max. 25 %");
    QTest::newRow("31.12.2022 25 %")
        << "31.12.2022" << tooHigh.arg("im Jahr 2022", "25 %", "2,5-fach linear, max. 25 %");
    QTest::newRow("01.01.2023 not allowed") << "01.01.2023" << notAllowed("im Jahr 2023");
    // From 2023 the periods no longer follow calendar years, so each side of the 31.03.2024 /
    // 01.04.2024 boundary is checked.
    QTest::newRow("31.03.2024 not allowed")
        << "31.03.2024" << notAllowed("vom 01.01.2023 bis 31.03.2024");
    QTest::newRow("01.04.2024 20 %")
        << "01.04.2024"
        << tooHigh.arg("vom 01.04.2024 bis 31.12.2024", "20 %", "2-fach linear, max. 20 %");
    QTest::newRow("31.12.2024 20 %")
        << "31.12.2024"
        << tooHigh.arg("vom 01.04.2024 bis 31.12.2024", "20 %", "2-fach linear, max. 20 %");
    QTest::newRow("01.01.2025 not allowed")
        << "01.01.2025" << notAllowed("vom 01.01.2025 bis 30.06.2025");
    QTest::newRow("30.06.2025 not allowed")
        << "30.06.2025" << notAllowed("vom 01.01.2025 bis 30.06.2025");
    QTest::newRow("01.07.2025 3-fold, 30 % as the plan") << "01.07.2025"
                                                         << "";
    QTest::newRow("31.12.2027 3-fold, 30 % as the plan") << "31.12.2027"
                                                         << "";
    QTest::newRow("01.01.2028 not allowed") << "01.01.2028" << notAllowed("im Jahr 2028");
}

// The same date is judged twice: declining, where the row's text must match, and straight-line,
// where no declining text may appear.
void TestLawHints::decliningAcrossEveryChange() {
    QFETCH(QString, date);
    QFETCH(QString, hints);
    QCOMPARE(hintTexts(LawHints(ShippedLawTable(), factsOn(date, 10000.0, 10, false, true))),
             hints);
    // Straight-line is allowed on every day: no word on the method.
    const QString linear =
        hintTexts(LawHints(ShippedLawTable(), factsOn(date, 10000.0, 10, true, true)));
    // Searching for "egressiv" without its first letter catches both "Degressiv" and "degressive".
    QVERIFY2(!linear.contains("egressiv"), qPrintable(linear));
}

// The allowed rate is the factor times 100 / years, capped: 3 × 5 % = 15 % for 20 years in 2000,
// and 2 × 8.33 % = 16.67 % for 12 years in 2024. It is printed with two decimals at most and a
// decimal comma.
void TestLawHints::decliningRateAgainstTheUsefulLife_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("years");
    QTest::addColumn<QString>("hints");

    // For 5 years the plan is straight-line, so the hint says so instead of naming a plan rate,
    // even though 3 × 20 % would be capped at 30 %.
    QTest::newRow("2000, 5 years: the plan is straight-line, 30 % were allowed")
        << "01.07.2000" << 5
        << "Degressiv sind für Anschaffungen im Jahr 2000 bis zu 30 % zulässig (3-fach linear, "
           "max. 30 %) – der Plan rechnet linear.";
    QTest::newRow("2000, 20 years: 15 % allowed, the plan 10 %")
        << "01.07.2000" << 20
        << "Degressiv sind für Anschaffungen im Jahr 2000 bis zu 15 % zulässig (3-fach linear, "
           "max. 30 %) – der Plan rechnet mit 10 %.";
    QTest::newRow("2009, 20 years: 12.5 % allowed, the plan 15 %")
        << "01.07.2009" << 20
        << "Degressiv sind für Anschaffungen im Jahr 2009 höchstens 12,5 % zulässig (2,5-fach "
           "linear, max. 25 %) – der Plan rechnet mit 15 %.";
    QTest::newRow("2009, 3 years: straight-line under both") << "01.07.2009" << 3 << "";
    QTest::newRow("2015, 3 years: the plan is straight-line anyway") << "01.07.2015" << 3 << "";
    // Useful lives of zero and of the largest int must yield no hint at all, not an arithmetic
    // failure.
    QTest::newRow("2015, no useful life: no schedule to judge") << "01.07.2015" << 0 << "";
    QTest::newRow("2015, a life beyond any schedule") << "01.07.2015" << 2147483647 << "";
    // With 3 years the plan is straight-line and nothing is said; with 4 years it declines, and
    // the period forbids that.
    QTest::newRow("2015, 4 years: the plan declines")
        << "01.07.2015" << 4 << notAllowed("im Jahr 2015");
    QTest::newRow("2024, 7 years: 20 % allowed, the plan 30 %")
        << "01.07.2024" << 7
        << "Degressiv sind für Anschaffungen vom 01.04.2024 bis 31.12.2024 höchstens 20 % "
           "zulässig (2-fach linear, max. 20 %) – der Plan rechnet mit 30 %.";
    QTest::newRow("2024, 12 years: 16.67 % allowed, the plan 25 %")
        << "01.07.2024" << 12
        << "Degressiv sind für Anschaffungen vom 01.04.2024 bis 31.12.2024 höchstens 16,67 % "
           "zulässig (2-fach linear, max. 20 %) – der Plan rechnet mit 25 %.";
}

void TestLawHints::decliningRateAgainstTheUsefulLife() {
    QFETCH(QString, date);
    QFETCH(int, years);
    QFETCH(QString, hints);
    QCOMPARE(hintTexts(LawHints(ShippedLawTable(), factsOn(date, 10000.0, years, false, true))),
             hints);
}

// Straight-line 5-year assets acquired in July, so that only the low-value
// rules speak.
void TestLawHints::lowValueAndPoolAroundEveryLimit_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<double>("net");
    QTest::addColumn<QString>("hints");

    const QString from2018 = immediateWriteOff("800", "ab 2018");
    const QString pool2018 = optionalPool("ab 2018", "250");
    const QString upTo2017 = immediateWriteOff("410", "von 2010 bis 2017");
    const QString pool2010 = optionalPool("von 2010 bis 2017", "150");
    // The pool competes with the immediate write-off in its band: both named.
    QTest::newRow("2018: 250.00 immediate, below the pool") << "01.07.2018" << 250.00 << from2018;
    // 250.01 is over the 2018 pool's lower bound while still within the 800 immediate limit, so
    // both options are named, immediate write-off first.
    QTest::newRow("2018: 250.01 immediate or pool")
        << "01.07.2018" << 250.01 << from2018 + "\n" + pool2018;
    QTest::newRow("2018: 410.01 immediate or pool")
        << "01.07.2018" << 410.01 << from2018 + "\n" + pool2018;
    QTest::newRow("2018: 800.00 immediate or pool")
        << "01.07.2018" << 800.00 << from2018 + "\n" + pool2018;
    QTest::newRow("2018: 800.01 pool") << "01.07.2018" << 800.01 << pool2018;
    QTest::newRow("2018: 1000.00 pool") << "01.07.2018" << 1000.00 << pool2018;
    QTest::newRow("2018: 1000.01 schedule only") << "01.07.2018" << 1000.01 << "";
    // The limits switch at the year boundary: 31.12.2017 uses the 2010 rules, and 01.01.2018 the
    // new ones.
    QTest::newRow("31.12.2017: 500 pool of 2010") << "31.12.2017" << 500.0 << pool2010;
    QTest::newRow("01.01.2018: 500 immediate or pool")
        << "01.01.2018" << 500.0 << from2018 + "\n" + pool2018;
    QTest::newRow("2017: 150.00 immediate, below the pool") << "01.07.2017" << 150.00 << upTo2017;
    QTest::newRow("2017: 410.00 immediate or pool")
        << "01.07.2017" << 410.00 << upTo2017 + "\n" + pool2010;
    QTest::newRow("2017: 410.01 pool") << "01.07.2017" << 410.01 << pool2010;
    QTest::newRow("2017: 1000.01 schedule only") << "01.07.2017" << 1000.01 << "";
    // In 2007 there was no pool and 500 exceeds the 410 limit, so only the schedule remains.
    QTest::newRow("31.12.2007: 500 schedule only") << "31.12.2007" << 500.0 << "";
    QTest::newRow("01.01.2008: 500 pool required") << "01.01.2008" << 500.0 << kMandatoryPool;
    // Within the 150 limit in 2008 the write-off is compulsory, so the text says "vorgeschrieben"
    // rather than "möglich".
    QTest::newRow("2008: 150.00 immediate, compulsory")
        << "01.07.2008" << 150.00
        << "Bis 150 EUR netto ist bei Anschaffung von 2008 bis 2009 der Sofortabzug als "
           "geringwertiges Wirtschaftsgut vorgeschrieben (§ 6 Abs. 2 EStG).";
    QTest::newRow("2008: 150.01 pool required") << "01.07.2008" << 150.01 << kMandatoryPool;
    QTest::newRow("2009: 1000.00 pool required") << "01.07.2009" << 1000.00 << kMandatoryPool;
    QTest::newRow("2009: 1000.01 schedule only") << "01.07.2009" << 1000.01 << "";
    QTest::newRow("31.12.2009: 500 pool required") << "31.12.2009" << 500.0 << kMandatoryPool;
    QTest::newRow("01.01.2010: 500 pool of 2010") << "01.01.2010" << 500.0 << pool2010;
    QTest::newRow("2001: 409.03 immediate (800 DM)")
        << "01.07.2001" << 409.03 << immediateWriteOff("409,03", "bis 2001");
    QTest::newRow("2001: 409.04 schedule only") << "01.07.2001" << 409.04 << "";
    QTest::newRow("2002: 409.04 immediate")
        << "01.07.2002" << 409.04 << immediateWriteOff("410", "von 2002 bis 2007");
    QTest::newRow("2007: 410.00 immediate")
        << "01.07.2007" << 410.00 << immediateWriteOff("410", "von 2002 bis 2007");
    QTest::newRow("2007: 410.01 schedule only") << "01.07.2007" << 410.01 << "";
}

// Every row has a 5-year straight-line asset, so no declining text interferes. The second check
// runs the same date and amount as an immovable asset, which must get no hint at all.
void TestLawHints::lowValueAndPoolAroundEveryLimit() {
    QFETCH(QString, date);
    QFETCH(double, net);
    QFETCH(QString, hints);
    QCOMPARE(hintTexts(LawHints(ShippedLawTable(), factsOn(date, net, 5, true, true))), hints);
    // Buildings and other immovable assets are no low-value assets.
    QCOMPARE(hintTexts(LawHints(ShippedLawTable(), factsOn(date, net, 5, true, false))), QString());
}

// hinted tells whether the half-year text must appear. Only first-half months other than January,
// and December, differ from monthly proration; 2004 and immovable assets never draw it.
void TestLawHints::halfYearRule_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<bool>("movable");
    QTest::addColumn<bool>("hinted");

    QTest::newRow("15.06.2003, a month of the first half") << "15.06.2003" << true << true;
    QTest::newRow("01.02.2003") << "01.02.2003" << true << true;
    QTest::newRow("31.12.2003, the last day") << "31.12.2003" << true << true;
    QTest::newRow("01.01.2004, January counts 12 months under both")
        << "01.01.2004" << true << false;
    QTest::newRow("01.02.2004, months pro rata by law") << "01.02.2004" << true << false;
    QTest::newRow("15.01.2003, January: the same figures") << "15.01.2003" << true << false;
    QTest::newRow("15.07.2003, July: the same figures") << "15.07.2003" << true << false;
    QTest::newRow("15.06.2003, immovable") << "15.06.2003" << false << false;
    QTest::newRow("15.06.1990, first day of the table's checked range")
        << "15.06.1990" << true << true;
}

void TestLawHints::halfYearRule() {
    QFETCH(QString, date);
    QFETCH(bool, movable);
    QFETCH(bool, hinted);
    // 2001 to 2003 agree with the plan's declining rate, so only the first year speaks.
    const QString hints =
        hintTexts(LawHints(ShippedLawTable(), factsOn(date, 10000.0, 10, true, movable)));
    // The expected text is exactly kHalfYear or nothing, so no other hint may appear for these
    // straight-line assets.
    QCOMPARE(hints, hinted ? kHalfYear : QString());
}

// The timezone is set here because this file has no initTestCase. A gross 952,00 at 19 % is
// exactly 800.00 net, the top of the immediate write-off, and is judged from the request that
// EvaluateInputs built.
void TestLawHints::grossAmountsAreJudgedNet() {
    qputenv("TZ", "Europe/Berlin");
    tzset();
    EvaluationInputs inputs;
    inputs.yearsText = "5";
    inputs.dateText = "01.07.2018";
    inputs.amountText = "952,00";
    inputs.vatSelected = true;
    inputs.vatPercent = [] {
        return 19.0;
    };
    inputs.gross = true;
    inputs.linear = true;
    const auto request = std::get<ScheduleRequest>(EvaluateInputs(inputs));
    QCOMPARE(request.day, 1);
    QCOMPARE(hintTexts(LawHints(request)),
             immediateWriteOff("800", "ab 2018") + "\n" + optionalPool("ab 2018", "250"));

    // 952.01 / 1.19 = 800.008…, which rounds to 800.01 and so is just over the limit, leaving only
    // the pool.
    inputs.amountText = "952,01"; // 800.01 net
    QCOMPARE(hintTexts(LawHints(std::get<ScheduleRequest>(EvaluateInputs(inputs)))),
             optionalPool("ab 2018", "250"));
}

void TestLawHints::summaryOfTheLawOnEveryDay_data() {
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("summary");

    QTest::newRow("15.03.2000")
        << "15.03.2000"
        << "Rechtsstand bei Anschaffung am 15.03.2000: degressive AfA bis zum 3-fachen des "
           "linearen "
           "Satzes, höchstens 30 % (§ 7 Abs. 2 EStG); Sofortabzug als geringwertiges "
           "Wirtschaftsgut "
           "bis 409,03 EUR netto (§ 6 Abs. 2 EStG); im ersten Jahr Halbjahresregel zulässig (R 44 "
           "Abs. 2 EStR).";
    QTest::newRow("01.07.2009")
        << "01.07.2009"
        << "Rechtsstand bei Anschaffung am 01.07.2009: degressive AfA bis zum 2,5-fachen des "
           "linearen Satzes, höchstens 25 % (§ 7 Abs. 2 EStG); Sofortabzug als geringwertiges "
           "Wirtschaftsgut bis 150 EUR netto (§ 6 Abs. 2 EStG); Sammelposten über 150 bis 1.000 "
           "EUR "
           "netto (§ 6 Abs. 2a EStG); im ersten Jahr monatsgenau (§ 7 Abs. 1 Satz 4 EStG).";
    QTest::newRow("01.07.2025")
        << "01.07.2025"
        << "Rechtsstand bei Anschaffung am 01.07.2025: degressive AfA bis zum 3-fachen des "
           "linearen "
           "Satzes, höchstens 30 % (§ 7 Abs. 2 EStG); Sofortabzug als geringwertiges "
           "Wirtschaftsgut "
           "bis 800 EUR netto (§ 6 Abs. 2 EStG); wahlweise Sammelposten über 250 bis 1.000 EUR "
           "netto "
           "(§ 6 Abs. 2a EStG); im ersten Jahr monatsgenau (§ 7 Abs. 1 Satz 4 EStG).";
}

void TestLawHints::summaryOfTheLawOnEveryDay() {
    QFETCH(QString, date);
    QFETCH(QString, summary);
    // Only the date reaches LawSummary; amount, useful life and method are filler required by
    // factsOn.
    const HintFacts facts = factsOn(date, 0.0, 1, true, true);
    QCOMPARE(
        QString::fromStdString(LawSummary(ShippedLawTable(), facts.day, facts.month, facts.year)),
        summary);
}

// Parses the shipped table text directly, so that parse errors appear as the failure message.
void TestLawHints::shippedTableCoversEveryDateWithASource() {
    std::string error;
    const auto table = ParseLawTable(kShippedLawTableText, &error);
    QVERIFY2(table, error.c_str());
    // Declining balance and the low-value limit are known for every day, without gaps.
    const auto coversEveryDay = [](auto rules) {
        std::sort(rules.begin(), rules.end(),
                  [](const auto& a, const auto& b) { return a.period.from < b.period.from; });
        if (rules.empty() || rules.front().period.from != kOpenStart ||
            rules.back().period.to != kOpenEnd)
            return false;
        for (size_t i = 1; i < rules.size(); ++i) {
            const DayKey end = rules[i - 1].period.to;
            const int year = end / 10000;
            // Day keys are yyyymmdd ints. An end of 20081231 leads to 20090101; an end of 20240331
            // has a day ≥ 30, so the next start is MakeDayKey(2024, 4, 1). Any other end yields
            // -1, which no rule starts on, so the check fails.
            const DayKey next = end % 10000 == 1231 ? MakeDayKey(year + 1, 1, 1)
                                : end % 100 >= 30   ? MakeDayKey(year, end / 100 % 100 + 1, 1)
                                                  : -1; // every boundary of the table ends a month
            if (rules[i].period.from != next)
                return false;
        }
        return true;
    };
    QVERIFY(coversEveryDay(table->declining));
    QVERIFY(coversEveryDay(table->lowValue));
    // Each rule's source must cite the paragraph of its own kind of rule.
    for (const auto& rule : table->declining)
        QVERIFY2(QString::fromStdString(rule.source).contains("§ 7 Abs. 2 EStG"),
                 rule.source.c_str());
    for (const auto& rule : table->lowValue)
        QVERIFY2(QString::fromStdString(rule.source).contains("§ 6 Abs. 2 EStG"),
                 rule.source.c_str());
    for (const auto& rule : table->pool)
        QVERIFY2(QString::fromStdString(rule.source).contains("§ 6 Abs. 2a EStG"),
                 rule.source.c_str());
    // Exactly one half-year rule, ending 31.12.2003, matching the last hinted date in
    // halfYearRule.
    QCOMPARE(table->halfYear.size(), size_t{1});
    QCOMPARE(table->halfYear.front().period.to, MakeDayKey(2003, 12, 31));
}

// The general and reduced rate of VAT on the day before and the day of each
// change since its start on 01.01.1968 (§ 12 UStG 1967 and its amendments);
// before that the table knows no rate and the hint says so.
void TestLawHints::vatRatesSinceTheirStart_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<double>("general");
    QTest::addColumn<double>("reduced");

    // Days are yyyymmdd ints; -1.0 means VatRuleOn must find no rule for that day.
    QTest::newRow("31.12.1967: none") << 19671231 << -1.0 << -1.0;
    QTest::newRow("01.01.1968") << 19680101 << 10.0 << 5.0;
    QTest::newRow("30.06.1968") << 19680630 << 10.0 << 5.0;
    QTest::newRow("01.07.1968") << 19680701 << 11.0 << 5.5;
    QTest::newRow("31.12.1977") << 19771231 << 11.0 << 5.5;
    QTest::newRow("01.01.1978") << 19780101 << 12.0 << 6.0;
    QTest::newRow("30.06.1979") << 19790630 << 12.0 << 6.0;
    QTest::newRow("01.07.1979") << 19790701 << 13.0 << 6.5;
    QTest::newRow("30.06.1983") << 19830630 << 13.0 << 6.5;
    QTest::newRow("01.07.1983") << 19830701 << 14.0 << 7.0;
    QTest::newRow("31.12.1992") << 19921231 << 14.0 << 7.0;
}

void TestLawHints::vatRatesSinceTheirStart() {
    QFETCH(int, day);
    QFETCH(double, general);
    QFETCH(double, reduced);
    // VatRuleOn returns null when no rule of that kind covers the day, which is mapped to -1.0 for
    // the comparison.
    const VatRule* generalRule = VatRuleOn(ShippedLawTable(), VatKind::General, day);
    const VatRule* reducedRule = VatRuleOn(ShippedLawTable(), VatKind::Reduced, day);
    QCOMPARE(generalRule ? generalRule->percent : -1.0, general);
    QCOMPARE(reducedRule ? reducedRule->percent : -1.0, reduced);

    // An immovable straight-line asset, so no other rule speaks. The plan's rate is 19 % of the
    // general kind, and the hint compares it with the table's rate for the day.
    HintFacts facts{day % 100, day / 100 % 100, day / 10000, 10, 1000.0, true, false,
                    19.0,      VatKind::General};
    const QString hints = hintTexts(LawHints(ShippedLawTable(), facts));
    if (general < 0.0)
        QCOMPARE(hints, QStringLiteral("Für den Anschaffungstag kennt Norvalo keinen "
                                       "Umsatzsteuersatz (die Tabelle beginnt am 01.01.1968) – "
                                       "der Plan rechnet mit 19 %."));
    else
        QVERIFY2(hints.endsWith("allgemeine Steuersatz von " +
                                QString::number(general).replace('.', ',') +
                                " % – der Plan rechnet mit 19 %."),
                 qPrintable(hints));
}

// Factor and cap are kept as fractions in lowest terms, with the cap read as a percentage: "2.5"
// is 5/2, "25" is 1/4, "12.5" is 1/8, and "0" is 0/1.
void TestLawHints::readsFactorAndCapAsExactFractions_data() {
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QList<qint64>>("expected"); // factor num, den, cap num, den

    QTest::newRow("2.5 and 25 %") << "2.5"
                                  << "25" << QList<qint64>{5, 2, 1, 4};
    QTest::newRow("3 and 30 %") << "3"
                                << "30" << QList<qint64>{3, 1, 3, 10};
    QTest::newRow("decimals in the cap") << "1.25"
                                         << "12.5" << QList<qint64>{5, 4, 1, 8};
    QTest::newRow("not allowed") << "0"
                                 << "0" << QList<qint64>{0, 1, 0, 1};
}

void TestLawHints::readsFactorAndCapAsExactFractions() {
    QFETCH(QString, factor);
    QFETCH(QString, cap);
    QFETCH(QList<qint64>, expected);
    // The smallest table the parser accepts: a heading and one declining row with both dates empty
    // and the source "Q".
    const QByteArray text = ("Regel\tAb\tBis\tFaktor\tSatz\tBetrag\tBetrag bis\tArt\tQuelle\n"
                             "degressiv\t\t\t" +
                             factor + "\t" + cap + "\t\t\t\tQ\n")
                                .toUtf8();
    std::string error;
    const auto table =
        ParseLawTable(std::string_view(text.constData(), size_t(text.size())), &error);
    QVERIFY2(table, error.c_str());
    const DecliningRule& rule = table->declining.front();
    QCOMPARE((QList<qint64>{rule.factor.num, rule.factor.den, rule.cap.num, rule.cap.den}),
             expected);
}

void TestLawHints::refusesMalformedTables_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    const QString heading = "Regel\tAb\tBis\tFaktor\tHöchstsatz\tBetrag\tBetrag bis\tPflicht\t"
                            "Quelle\n";
    QTest::newRow("empty") << "# nur ein Kommentar\n"
                           << "die Tabelle ist leer";
    QTest::newRow("no heading") << "degressiv\t\t\t3\t30\t\t\t\tQ\n"
                                << "Zeile 1: die Kopfzeile fehlt";
    QTest::newRow("too few columns") << heading + "degressiv\t\t31.12.2000\t3\t30\n"
                                     << "Zeile 2: erwartet werden 9 Spalten";
    QTest::newRow("unknown rule") << heading + "linear\t\t\t1\t100\t\t\t\tQ\n"
                                  << "Zeile 2: unbekannte Regel";
    // Dates must be written with two-digit day and month, so "1.1.2002" is refused, unlike the
    // form's date input.
    QTest::newRow("unreadable date") << heading + "gwg\t1.1.2002\t\t\t\t410\t\t\tQ\n"
                                     << "Zeile 2: Zeitraum unlesbar";
    QTest::newRow("period backwards") << heading + "gwg\t01.01.2003\t31.12.2002\t\t\t410\t\t\tQ\n"
                                      << "Zeile 2: Zeitraum unlesbar";
    QTest::newRow("no source") << heading + "gwg\t\t\t\t\t410\t\t\t\n"
                               << "Zeile 2: die Quelle fehlt";
    // Amounts in the table take a decimal point, so "410,00" is refused.
    QTest::newRow("amount not a number") << heading + "gwg\t\t\t\t\t410,00\t\t\tQ\n"
                                         << "Zeile 2: Betrag unlesbar";
    QTest::newRow("pool without duty") << heading + "sammelposten\t\t\t\t\t150\t1000\tja?\tQ\n"
                                       << "Zeile 2: Betrag, Betrag bis oder Pflicht unlesbar";
    // Factor and cap accept a decimal point only: no comma, no exponent, no four decimals, and no
    // cap above 100.
    QTest::newRow("factor with a decimal comma") << heading + "degressiv\t\t\t2,5\t25\t\t\t\tQ\n"
                                                 << "Zeile 2: Faktor oder Höchstsatz unlesbar";
    QTest::newRow("factor in exponent form") << heading + "degressiv\t\t\t1e1\t25\t\t\t\tQ\n"
                                             << "Zeile 2: Faktor oder Höchstsatz unlesbar";
    QTest::newRow("factor with four decimals") << heading + "degressiv\t\t\t2.5000\t25\t\t\t\tQ\n"
                                               << "Zeile 2: Faktor oder Höchstsatz unlesbar";
    QTest::newRow("cap above 100 %") << heading + "degressiv\t\t\t3\t100.5\t\t\t\tQ\n"
                                     << "Zeile 2: Faktor oder Höchstsatz unlesbar";
    // The first period ends on 31.12.2001 and the second starts on that same day, so periods
    // include both ends and may not share a day.
    QTest::newRow("overlapping periods")
        << heading + "gwg\t\t31.12.2001\t\t\t409.03\t\t\tQ\ngwg\t31.12.2001\t\t\t\t410\t\t\tQ\n"
        << "Zeiträume einer Regel überschneiden sich";
}

void TestLawHints::refusesMalformedTables() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    const QByteArray utf8 = text.toUtf8();
    std::string message;
    // A failed parse must both return an empty result and fill in the message.
    QVERIFY(!ParseLawTable(std::string_view(utf8.constData(), size_t(utf8.size())), &message));
    QCOMPARE(QString::fromStdString(message), error);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication without any GUI.
QTEST_GUILESS_MAIN(TestLawHints)
#include "tst_law_hints.moc"
