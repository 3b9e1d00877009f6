#include "text/number_format.h"

#include <QTest>

#include <cfloat>

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void init() { ResetCachedDecimalSeparatorForTesting(); }
    void cleanup() {
        qunsetenv("LC_ALL");
        ResetCachedDecimalSeparatorForTesting();
    }

    void formats_data();
    void formats();
    void localizes_data();
    void localizes();
    void readsWindowText_data();
    void readsWindowText();
    void readsGermanAmounts_data();
    void readsGermanAmounts();
    void hugeValuesAreWrittenWhole();
};

void TestNumberFormat::formats_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");

    QTest::newRow("exact half rounds away from zero") << 1.125 << 2 << "1.13";
    QTest::newRow("small exact half") << 0.125 << 2 << "0.13";
    QTest::newRow("negative exact half") << -0.125 << 2 << "-0.13";
    QTest::newRow("half with no places") << 2.5 << 0 << "3";
    QTest::newRow("just below a half stays below") << 2.675 << 2 << "2.67";
    QTest::newRow("1.005 is held below the half") << 1.005 << 2 << "1.00";
    QTest::newRow("9.995 held below the half") << 9.995 << 2 << "9.99";
    QTest::newRow("carry through nines") << 9.9951 << 2 << "10.00";
    QTest::newRow("612.255 as the schedule shows it") << 612.255 << 2 << "612.26";
    QTest::newRow("one place") << 19.0 << 1 << "19.0";
    QTest::newRow("zero") << 0.0 << 2 << "0.00";
    QTest::newRow("no grouping") << 1234567.891 << 2 << "1234567.89";
    QTest::newRow("tiny value rounds up into the last place") << 0.006 << 2 << "0.01";
    QTest::newRow("tiny value rounds to zero") << 0.0004 << 2 << "0.00";
    QTest::newRow("below the first place rounds up") << 0.5 << 0 << "1";
    QTest::newRow("beyond 17 digits pads with zeros") << 1e20 << 2 << "100000000000000000000.00";
    QTest::newRow("places beyond 17 digits are zeros") << 0.1 << 20 << "0.10000000000000001000";
    QTest::newRow("negative integer") << -5.0 << 2 << "-5.00";
    QTest::newRow("tiny negative value has no sign") << -0.004 << 2 << "0.00";
    QTest::newRow("negative zero has no sign") << -0.0 << 2 << "0.00";
    QTest::newRow("negative half cent rounds away") << -0.005 << 2 << "-0.01";
    QTest::newRow("negative places read as none") << 2.4 << -3 << "2";
}

void TestNumberFormat::formats() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatNumber(value, decimals, false)), text);
}

void TestNumberFormat::localizes_data() {
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("German comma") << QByteArray("de_DE.UTF-8") << 1234.5 << "1234,50";
    QTest::newRow("English point") << QByteArray("en_US.UTF-8") << 1234.5 << "1234.50";
    QTest::newRow("C locale gives the comma") << QByteArray("C") << 0.0 << "0,00";
}

void TestNumberFormat::localizes() {
    QFETCH(QByteArray, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    qputenv("LC_ALL", locale);
    QCOMPARE(QString::fromStdString(FormatNumber(value, 2, true)), text);
}

void TestNumberFormat::readsWindowText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("value");

    QTest::newRow("comma") << "1234,5" << 2 << 1234.5;
    QTest::newRow("point") << "1234.5" << 2 << 1234.5;
    QTest::newRow("empty") << "" << 2 << 0.0;
    QTest::newRow("letters") << "abc" << 2 << 0.0;
    QTest::newRow("trailing garbage") << "12abc" << 2 << 12.0;
    QTest::newRow("leading space") << " 7,25" << 2 << 7.25;
    QTest::newRow("exact half rounds up") << "1,1250" << 2 << 1.13;
    QTest::newRow("held below half") << "2,6750" << 2 << 2.67;
    QTest::newRow("a lone zero before three digits is no group") << "0,125" << 2 << 0.13;
    QTest::newRow("negative") << "-3,4560" << 2 << -3.46;
    QTest::newRow("negative with groups") << "-3.456,78" << 2 << -3456.78;
    QTest::newRow("exponent") << "1,5e3" << 2 << 1500.0;
    QTest::newRow("incomplete exponent is dropped") << "2e" << 2 << 2.0;
    QTest::newRow("dollar before the number") << "$12" << 2 << 0.0;
    QTest::newRow("point alone") << "." << 2 << 0.0;
    QTest::newRow("leading point") << ",5" << 2 << 0.5;
    QTest::newRow("too large for a double") << "1e999" << 2 << 0.0;
    QTest::newRow("no places") << "2.5" << 0 << 3.0;
    QTest::newRow("only the first 127 characters count")
        << QString(126, QLatin1Char('0')) + "12" << 2 << 1.0;
}

void TestNumberFormat::readsWindowText() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(double, value);
    QCOMPARE(ReadWindowNumber(text.toStdString(), decimals), value);
}

void TestNumberFormat::readsGermanAmounts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("isAmount");
    QTest::addColumn<double>("value");

    QTest::newRow("German thousands and cents") << "1.234,56" << 2 << true << 1234.56;
    QTest::newRow("lone point before three digits groups") << "1.234" << 2 << true << 1234.0;
    QTest::newRow("lone comma before three digits groups") << "12,345" << 2 << true << 12345.0;
    QTest::newRow("lone point before two digits is decimal") << "1234.56" << 2 << true << 1234.56;
    QTest::newRow("lone comma before two digits is decimal") << "1234,56" << 2 << true << 1234.56;
    QTest::newRow("English thousands and cents") << "1,234.56" << 2 << true << 1234.56;
    QTest::newRow("repeated mark groups") << "1.234.567" << 2 << true << 1234567.0;
    QTest::newRow("groups and cents, trailing text ignored")
        << "12.345.678,9 EUR" << 2 << true << 12345678.9;
    QTest::newRow("four digits before a lone mark is decimal")
        << "1234.567" << 2 << true << 1234.57;
    QTest::newRow("three places read three decimals") << "1.234" << 3 << true << 1.234;
    QTest::newRow("no places group too") << "1.234" << 0 << true << 1234.0;
    QTest::newRow("German 'no cents' dash") << "12,-" << 2 << true << 12.0;
    QTest::newRow("group of two") << "1.23.4" << 2 << false << 0.0;
    QTest::newRow("group of two before cents") << "12.34,5" << 2 << false << 0.0;
    QTest::newRow("last of repeated groups short") << "1.234.56" << 2 << false << 0.0;
    QTest::newRow("first group of four") << "1234.567,8" << 2 << false << 0.0;
    QTest::newRow("mixed separators") << "1,234.567,8" << 2 << false << 0.0;
}

void TestNumberFormat::readsGermanAmounts() {
    QFETCH(QString, text);
    QFETCH(int, decimals);
    QFETCH(bool, isAmount);
    QFETCH(double, value);
    const std::optional<double> amount = ReadWindowAmount(text.toStdString(), decimals);
    QCOMPARE(amount.has_value(), isAmount);
    QCOMPARE(ReadWindowNumber(text.toStdString(), decimals), value);
}

void TestNumberFormat::hugeValuesAreWrittenWhole() {
    // 127 nines read as about 1e127; its fixed-point text is far longer than
    // the field and must come out whole, not cut or overrun.
    const std::string nines(127, '9');
    const double value = ReadWindowNumber(nines, 2);
    const std::string text = FormatNumber(value, 2, false);
    QCOMPARE(text.size(), size_t(127 + 3));
    QCOMPARE(text.substr(0, 16), std::string(16, '9'));
    QCOMPARE(text.substr(127), std::string(".00"));
    QCOMPARE(FormatNumber(DBL_MAX, 2, false).size(), size_t(309 + 3));
}

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"
