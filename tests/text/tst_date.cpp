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

    // Today is 16.12.2026 in every row; a summer day's midnight standard time
    // is 01:00 summer time.
    QTest::newRow("short parts") << "1.2.2005"
                                 << "01.02.2005 00:00";
    QTest::newRow("spaces around, two-digit year") << " 01.02.05 "
                                                   << "01.02.2005 00:00";
    QTest::newRow("year 00 is 2000") << "1.2.00"
                                     << "01.02.2000 00:00";
    QTest::newRow("year 37 is 2037") << "1.2.37"
                                     << "01.02.2037 00:00";
    QTest::newRow("year 50 is 1950") << "1.2.50"
                                     << "01.02.1950 00:00";
    QTest::newRow("year 99 is 1999") << "1.2.99"
                                     << "01.02.1999 00:00";
    QTest::newRow("first year") << "1.1.1950"
                                << "01.01.1950 00:00";
    QTest::newRow("29 February of a leap year") << "29.2.2004"
                                                << "29.02.2004 00:00";
    QTest::newRow("no year is this year") << "15.8."
                                          << "15.08.2026 01:00";
    QTest::newRow("day and month only") << "15.8"
                                        << "15.08.2026 01:00";
    QTest::newRow("four digits are day and month") << "1508"
                                                   << "15.08.2026 01:00";
    QTest::newRow("six digits") << "150806"
                                << "15.08.2006 01:00";
    QTest::newRow("eight digits") << "15082006"
                                  << "15.08.2006 01:00";
    QTest::newRow("beyond 2038") << "15.01.2100"
                                 << "15.01.2100 00:00";
    QTest::newRow("last year") << "31.12.2999"
                               << "31.12.2999 00:00";
}

void TestDate::parses() {
    QFETCH(QString, text);
    QFETCH(QString, date);
    platform::setNowForTesting(*platform::makeLocalTime(2026, 12, 16, 12, 0, 0, -1));
    std::time_t t = 0;
    QVERIFY(ParseDate(text.toStdString(), '.', &t));
    QCOMPARE(localDate(t), date);
}

// Neither refused texts nor impossible dates are read as some other day.
void TestDate::refuses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("parts"); // the reading as TypedDateText writes it

    const int unreadable = int(DateStatus::Unreadable);
    const int noSuchDay = int(DateStatus::NoSuchDay);
    const int outOfRange = int(DateStatus::YearOutOfRange);
    QTest::newRow("empty") << "" << unreadable << "";
    QTest::newRow("one part") << "15." << unreadable << "";
    QTest::newRow("four parts") << "1.2.2005." << unreadable << "";
    QTest::newRow("empty month") << "1..2005" << unreadable << "";
    QTest::newRow("runs of separators") << "..5..3..2006" << unreadable << "";
    QTest::newRow("slashes") << "1/2/2005" << unreadable << "";
    QTest::newRow("inner space") << "1. 2.2005" << unreadable << "";
    QTest::newRow("letters") << "a.b.c" << unreadable << "";
    QTest::newRow("five digits") << "12345" << unreadable << "";
    QTest::newRow("31 February") << "31.02.2025" << noSuchDay << "31.02.2025";
    QTest::newRow("31 April, short year") << "31.4.25" << noSuchDay << "31.04.2025";
    QTest::newRow("29 February of a common year") << "29.2.2005" << noSuchDay << "29.02.2005";
    QTest::newRow("29 February 1900") << "29.2.1900" << outOfRange << "29.02.1900";
    QTest::newRow("month 13") << "1.13.2025" << noSuchDay << "01.13.2025";
    QTest::newRow("month 0") << "1.0.2025" << noSuchDay << "01.00.2025";
    QTest::newRow("day 0") << "0.5.2025" << noSuchDay << "00.05.2025";
    QTest::newRow("impossible without a year") << "31.4." << noSuchDay << "31.04.2026";
    QTest::newRow("impossible in digits alone") << "3102" << noSuchDay << "31.02.2026";
    QTest::newRow("year before 1950") << "1.1.1899" << outOfRange << "01.01.1899";
    QTest::newRow("year 38 is 1938, before 1950") << "1.2.38" << outOfRange << "01.02.1938";
    QTest::newRow("year three digits") << "1.1.202" << outOfRange << "01.01.202";
    QTest::newRow("five-digit year") << "15.08.20255" << outOfRange << "15.08.20255";
    QTest::newRow("year 3000") << "5.3.3000" << outOfRange << "05.03.3000";
    QTest::newRow("enormous year")
        << "1.2.99999999999999999999" << outOfRange << "01.02.2147483647";
}

void TestDate::refuses() {
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, parts);
    platform::setNowForTesting(*platform::makeLocalTime(2026, 12, 16, 12, 0, 0, -1));
    std::time_t t = 12345;
    QVERIFY(!ParseDate(text.toStdString(), '.', &t));
    QCOMPARE(t, std::time_t(12345));
    const TypedDate read = ReadTypedDate(text.toStdString(), '.', 2026);
    QCOMPARE(int(read.status), status);
    if (read.status != DateStatus::Unreadable)
        QCOMPARE(QString::fromStdString(TypedDateText(read)), parts);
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
    QTest::newRow("six digits of the last century") << "050399" << '.' << "05.03.1999";
    QTest::newRow("eight digits") << "05032006" << '.' << "05.03.2006";
    QTest::newRow("short parts padded") << "5.3.2006" << '.' << "05.03.2006";
    QTest::newRow("two-digit year below 38 is 20xx") << "1.7.19" << '.' << "01.07.2019";
    QTest::newRow("two-digit year from 38 is 19xx") << "05.03.99" << '.' << "05.03.1999";
    QTest::newRow("day and month only") << "5.3" << '.' << "05.03.2026";
    QTest::newRow("no year after the point") << "15.8." << '.' << "15.08.2026";
    QTest::newRow("white space around") << " 5.3.2006\t" << '.' << "05.03.2006";
    QTest::newRow("locale separator") << "5/3/2006" << '/' << "05/03/2006";
    QTest::newRow("digits alone split under any separator") << "050306" << '/' << "05/03/2006";
    // What is not a date stays as typed, for the user to mend.
    QTest::newRow("31 February stays") << "31.02.2025" << '.' << "31.02.2025";
    QTest::newRow("29 February 2005 stays") << "29.2.2005" << '.' << "29.2.2005";
    QTest::newRow("month 13 stays") << "1.13.2025" << '.' << "1.13.2025";
    QTest::newRow("1899 stays") << "1.1.1899" << '.' << "1.1.1899";
    QTest::newRow("five-digit year stays") << "15.08.20255" << '.' << "15.08.20255";
    QTest::newRow("all zero stays") << "0.0.0" << '.' << "0.0.0";
    QTest::newRow("five digits stay") << "12345" << '.' << "12345";
    QTest::newRow("runs of separators stay") << "..5..3..2006" << '.' << "..5..3..2006";
}

void TestDate::normalisesTypedText() {
    QFETCH(QString, typed);
    QFETCH(char, separator);
    QFETCH(QString, shown);
    const std::string text = NormaliseDateText(typed.toStdString(), separator, 2026, 9, 17);
    QCOMPARE(QString::fromStdString(text), shown);

    // A date the field completes is read as the day the typed text was read as.
    const TypedDate typedDay = ReadTypedDate(typed.toStdString(), separator, 2026);
    if (typedDay.status == DateStatus::Valid) {
        const TypedDate shownDay = ReadTypedDate(text, separator, 2026);
        QCOMPARE(int(shownDay.status), int(DateStatus::Valid));
        QCOMPARE(TypedDateText(shownDay), TypedDateText(typedDay));
    }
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
