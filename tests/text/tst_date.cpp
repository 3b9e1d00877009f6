#include "platform/clock.h"
#include "text/date.h"

#include <QTest>

#include <cstdlib>
#include <ctime>

namespace {

QString localDate(std::time_t t) {
    const auto tm = platform::toLocalTime(t);
    return QString::asprintf("%02d.%02d.%04d %02d:%02d", tm->tm_mday, tm->tm_mon + 1,
                             tm->tm_year + 1900, tm->tm_hour, tm->tm_min);
}

} // namespace

class TestDate : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void daysInMonth_data();
    void daysInMonth();
    void parses_data();
    void parses();
    void refuses_data();
    void refuses();
    void summerDatesAreStandardTimeMidnight();
    void normalisesTypedText_data();
    void normalisesTypedText();
    void readsTheLocalesShortForm_data();
    void readsTheLocalesShortForm();
};

void TestDate::daysInMonth_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("days");

    QTest::newRow("February of a leap year") << 2004 << 2 << 29;
    QTest::newRow("February of a common year") << 2005 << 2 << 28;
    QTest::newRow("century is not a leap year") << 1900 << 2 << 28;
    QTest::newRow("every 400 years is") << 2000 << 2 << 29;
    QTest::newRow("April") << 2005 << 4 << 30;
    QTest::newRow("November") << 2005 << 11 << 30;
    QTest::newRow("December") << 2005 << 12 << 31;
    QTest::newRow("month 0 counts as long") << 2005 << 0 << 31;
    QTest::newRow("month 13 counts as long") << 2005 << 13 << 31;
}

void TestDate::daysInMonth() {
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, days);
    QCOMPARE(DaysInMonth(year, month), days);
}

void TestDate::parses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("date");

    QTest::newRow("short parts") << "1.2.2005"
                                 << "01.02.2005 00:00";
    QTest::newRow("spaces around, two-digit year") << " 01.02.05 "
                                                   << "01.02.2005 00:00";
    QTest::newRow("year 37 is 2037") << "1.2.37"
                                     << "01.02.2037 00:00";
    QTest::newRow("year 38 is raised to 1971") << "1.2.38"
                                               << "01.02.1971 00:00";
    QTest::newRow("year 70 is raised to 1971") << "1.2.70"
                                               << "01.02.1971 00:00";
    QTest::newRow("year 71") << "1.2.71"
                             << "01.02.1971 00:00";
    QTest::newRow("year 99") << "1.2.99"
                             << "01.02.1999 00:00";
    QTest::newRow("four-digit year before 1971") << "1.2.1965"
                                                 << "01.02.1971 00:00";
    QTest::newRow("day beyond the month is reset, not clamped") << "31.2.2005"
                                                                << "01.02.2005 00:00";
    QTest::newRow("29 February of a leap year") << "29.2.2004"
                                                << "29.02.2004 00:00";
    QTest::newRow("29.2.1900 lands in 1971 and is reset") << "29.2.1900"
                                                          << "01.02.1971 00:00";
    QTest::newRow("month 13 becomes January") << "1.13.2005"
                                              << "01.01.2005 00:00";
    QTest::newRow("day and month 0") << "0.0.2005"
                                     << "01.01.2005 00:00";
    QTest::newRow("empty month") << "1..2005"
                                 << "01.01.2005 00:00";
    QTest::newRow("empty year is 2000") << "1.2."
                                        << "01.02.2000 00:00";
    QTest::newRow("beyond 2038") << "15.01.2100"
                                 << "15.01.2100 00:00";
    QTest::newRow("last four-digit year") << "31.12.9999"
                                          << "31.12.9999 00:00";
}

void TestDate::parses() {
    QFETCH(QString, text);
    QFETCH(QString, date);
    std::time_t t = 0;
    QVERIFY(ParseDate(text.toStdString(), '.', &t));
    QCOMPARE(localDate(t), date);
}

void TestDate::refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("two parts") << "1.2";
    QTest::newRow("four parts") << "1.2.2005.";
    QTest::newRow("slashes") << "1/2/2005";
    QTest::newRow("inner space") << "1. 2.2005";
    QTest::newRow("letters") << "a.b.c";
    QTest::newRow("five-digit year") << "1.2.10000";
    QTest::newRow("enormous year") << "1.2.99999999999999999999";
}

void TestDate::refuses() {
    QFETCH(QString, text);
    std::time_t t = 12345;
    QVERIFY(!ParseDate(text.toStdString(), '.', &t));
    QCOMPARE(t, std::time_t(12345));
}

void TestDate::summerDatesAreStandardTimeMidnight() {
    // Midnight standard time is 01:00 summer time, still the same day.
    std::time_t t = 0;
    QVERIFY(ParseDate("01.07.2006", '.', &t));
    QCOMPARE(localDate(t), QStringLiteral("01.07.2006 01:00"));
}

void TestDate::normalisesTypedText_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QString>("shown");

    // Today is 17.09.2026 in every row.
    QTest::newRow("empty is today") << "" << '.' << "17.09.2026";
    QTest::newRow("day and month typed together") << "0503" << '.' << "05.03.2026";
    QTest::newRow("six digits") << "050306" << '.' << "05.03.2006";
    QTest::newRow("eight digits") << "05032006" << '.' << "05.03.2006";
    QTest::newRow("short parts padded") << "5.3.2006" << '.' << "05.03.2006";
    // A text the evaluation reads shows the day it read.
    QTest::newRow("day beyond the month is the 1st") << "31.4.2006" << '.' << "01.04.2006";
    QTest::newRow("no 29 February in 2005") << "29.2.2005" << '.' << "01.02.2005";
    QTest::newRow("1970 is read as 1971") << "5.3.1970" << '.' << "05.03.1971";
    QTest::newRow("1900 is read as 1971") << "01.01.1900" << '.' << "01.01.1971";
    QTest::newRow("two-digit year below 38 is 20xx") << "1.7.19" << '.' << "01.07.2019";
    QTest::newRow("two-digit year from 71 is 19xx") << "05.03.99" << '.' << "05.03.1999";
    QTest::newRow("year 3000 is read") << "5.3.3000" << '.' << "05.03.3000";
    QTest::newRow("month 13 is January") << "5.13.2006" << '.' << "05.01.2006";
    QTest::newRow("all zero is 1 January 2000") << "0.0.0" << '.' << "01.01.2000";
    // Texts the evaluation does not read are completed from today.
    QTest::newRow("five digits are a huge day") << "12345" << '.' << "30.09.2026";
    QTest::newRow("year beyond 9999 is this year") << "5.3.10000" << '.' << "05.03.2026";
    QTest::newRow("day and month only") << "5.3" << '.' << "05.03.2026";
    QTest::newRow("runs of separators") << "..5..3..2006" << '.' << "05.03.2006";
    QTest::newRow("white space around") << " 5.3.2006\t" << '.' << "05.03.2006";
    QTest::newRow("locale separator") << "5/3/2006" << '/' << "05/03/2006";
    QTest::newRow("digits alone split under any separator") << "050306" << '/' << "05/03/2006";
}

void TestDate::normalisesTypedText() {
    QFETCH(QString, typed);
    QFETCH(char, separator);
    QFETCH(QString, shown);
    const std::string text = NormaliseDateText(typed.toStdString(), separator, 2026, 9, 17);
    QCOMPARE(QString::fromStdString(text), shown);

    // What the field shows is read as the day the typed text was read as.
    std::time_t shownDay = 0;
    QVERIFY(ParseDate(text, separator, &shownDay));
    std::time_t typedDay = 0;
    if (ParseDate(typed.toStdString(), separator, &typedDay))
        QCOMPARE(shownDay, typedDay);
}

void TestDate::readsTheLocalesShortForm_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<char>("separator");
    QTest::addColumn<bool>("monthFirst");
    QTest::addColumn<QString>("german");
    QTest::newRow("day first") << "1/7/2006" << '/' << false << "1.7.2006";
    QTest::newRow("month first") << "7/1/2006" << '/' << true << "1.7.2006";
    QTest::newRow("month first, no year") << "7/1" << '/' << true << "1.7";
    QTest::newRow("empty parts stay in place") << "7//2006" << '/' << true << ".7.2006";
    QTest::newRow("German form wins") << "1.7.2006" << '/' << true << "1.7.2006";
    QTest::newRow("mixed marks are taken as German") << "7/1.2006" << '/' << true << "7/1.2006";
    QTest::newRow("digits alone") << "010706" << '/' << true << "010706";
    QTest::newRow("locale writes points") << "1.7.2006" << '.' << false << "1.7.2006";
    QTest::newRow("dash locale") << "1-7-2006" << '-' << false << "1.7.2006";
}

void TestDate::readsTheLocalesShortForm() {
    QFETCH(QString, typed);
    QFETCH(char, separator);
    QFETCH(bool, monthFirst);
    QFETCH(QString, german);
    QCOMPARE(QString::fromStdString(DayMonthYearText(typed.toStdString(), separator, monthFirst)),
             german);
}

QTEST_APPLESS_MAIN(TestDate)
#include "tst_date.moc"
