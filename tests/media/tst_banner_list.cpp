// The banner list "banner1.txt": which lines are banners, and their fields.
#include "media/banner_list.h"
#include "platform/leading_int.h"

#include <QTest>

#include <climits>

Q_DECLARE_METATYPE(StringArray)

class TestBannerList : public QObject {
    Q_OBJECT
private slots:
    void acceptedLines_data();
    void acceptedLines();
    void fields_data();
    void fields();
    void displayTimeLikeAtol_data();
    void displayTimeLikeAtol();
};

void TestBannerList::acceptedLines_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<StringArray>("banners");
    QTest::newRow("seven fields are a banner") << QByteArray("a;b.jpg;https://x.de/;100;e;tip;\n")
                                               << StringArray{"a;b.jpg;https://x.de/;100;e;tip;"};
    QTest::newRow("six fields are not, even when complete")
        << QByteArray("a;b.jpg;https://x.de/;100;e;tip\n") << StringArray{};
    QTest::newRow("more than seven fields")
        << QByteArray("a;b;c;1;e;f;g;h") << StringArray{"a;b;c;1;e;f;g;h"};
    QTest::newRow("six semicolons and nothing else")
        << QByteArray(";;;;;;") << StringArray{";;;;;;"};
    QTest::newRow("empty lines and short lines between")
        << QByteArray("\n\nx;y\n1;2;3;4;5;6;7\n\n\n8;9;0;1;2;3;4\n")
        << StringArray{"1;2;3;4;5;6;7", "8;9;0;1;2;3;4"};
    QTest::newRow("CR LF line ends") << QByteArray("1;2;3;4;5;6;7\r\n8;9;0;1;2;3;4\r\n")
                                     << StringArray{"1;2;3;4;5;6;7", "8;9;0;1;2;3;4"};
    QTest::newRow("carriage returns anywhere are dropped")
        << QByteArray("1;2\r;3;4;5;6;7\r") << StringArray{"1;2;3;4;5;6;7"};
    QTest::newRow("the text ends at its first zero byte")
        << QByteArray("1;2;3;4;5;6;7\n8;9;0\0;1;2;3;4\n5;6;7;8;9;0;1\n", 44)
        << StringArray{"1;2;3;4;5;6;7"};
    QTest::newRow("no line feed at the end")
        << QByteArray("1;2;3;4;5;6;7") << StringArray{"1;2;3;4;5;6;7"};
    QTest::newRow("empty file") << QByteArray() << StringArray{};
    QTest::newRow("UTF-8 stays as it is")
        << QByteArray("a;b.jpg;u;1;e;Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac;\n")
        << StringArray{"a;b.jpg;u;1;e;Gr\xc3\xbc\xc3\x9f" "e \xe2\x82\xac;"};
    QTest::newRow("a Latin-1 line is read as Latin-1")
        << QByteArray("a;b.jpg;u;1;e;Gr\xfc\xdf" "e;\n")
        << StringArray{"a;b.jpg;u;1;e;Gr\xc3\xbc\xc3\x9f" "e;"};
    QTest::newRow("each line on its own")
        << QByteArray("a;b.jpg;u;1;e;\xc3\xa4;\nc;d.jpg;u;1;e;\xe4;\n")
        << StringArray{"a;b.jpg;u;1;e;\xc3\xa4;", "c;d.jpg;u;1;e;\xc3\xa4;"};
}

void TestBannerList::acceptedLines() {
    QFETCH(QByteArray, file);
    QFETCH(StringArray, banners);
    StringArray list{"kept from before"};
    ParseBannerList(std::string_view(file.constData(), static_cast<size_t>(file.size())), list);
    StringArray expected{"kept from before"};
    expected.insert(expected.end(), banners.begin(), banners.end());
    QCOMPARE(list, expected);
}

void TestBannerList::fields_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("displayTime");
    QTest::addColumn<QString>("toolTip");
    QTest::newRow("plain") << QByteArray("Name;bild.jpg;https://www.elster.de/;5000;frei;Tipp;")
                           << "bild.jpg"
                           << "https://www.elster.de/" << 5000 << "Tipp";
    QTest::newRow("spaces around the fields are not part of them")
        << QByteArray("  Name ;  bild eins.jpg  ; https://www.elster.de/ ;  700 ; x ;  Tipp mit "
                      "Leerzeichen ; z ")
        << "bild eins.jpg"
        << "https://www.elster.de/" << 700 << "Tipp mit Leerzeichen";
    QTest::newRow("a long tooltip is cut")
        << ("n;b.jpg;u;1;e;" + QByteArray(1 << 20, 'x') + ";") << "b.jpg"
        << "u" << 1 << QString(int(kMaxBannerToolTip), QLatin1Char('x'));
    QTest::newRow("cut between whole characters")
        << ("n;b.jpg;u;1;e;" + QString(400, QChar(0x20ac)).toUtf8() + ";") << "b.jpg"
        << "u" << 1 << QString(int(kMaxBannerToolTip), QChar(0x20ac));
    QTest::newRow("tabs inside a field stay") << QByteArray("n;\tb.jpg;u;1;e;t;") << "\tb.jpg"
                                              << "u" << 1 << "t";
}

void TestBannerList::fields() {
    QFETCH(QByteArray, line);
    StringArray list;
    ParseBannerList(line.toStdString(), list);
    QCOMPARE(list.size(), size_t(1));
    const BannerEntry entry = BannerEntryOf(list[0]);
    QTEST(QString::fromUtf8(entry.picture), "picture");
    QTEST(QString::fromStdString(entry.url), "url");
    QFETCH(int, displayTime);
    QCOMPARE(entry.displayTime, long(displayTime));
    QTEST(QString::fromUtf8(entry.toolTip), "toolTip");
}

void TestBannerList::displayTimeLikeAtol_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<qlonglong>("value");
    QTest::newRow("digits") << "3000" << 3000LL;
    QTest::newRow("leading white space") << " \t\v 42" << 42LL;
    QTest::newRow("plus sign") << "+15" << 15LL;
    QTest::newRow("minus sign") << "-20" << -20LL;
    QTest::newRow("stops at the first other character") << "12ms" << 12LL;
    QTest::newRow("no digits") << "ms" << 0LL;
    QTest::newRow("sign without digits") << "-" << 0LL;
    QTest::newRow("space after the sign") << "- 5" << 0LL;
    QTest::newRow("empty") << "" << 0LL;
    QTest::newRow("too large saturates") << "99999999999999999999999" << qlonglong(LONG_MAX);
    QTest::newRow("too small saturates") << "-99999999999999999999999" << qlonglong(LONG_MIN);
}

void TestBannerList::displayTimeLikeAtol() {
    QFETCH(QString, text);
    QFETCH(qlonglong, value);
    QCOMPARE(qlonglong(platform::leadingLong(text.toStdString())), value);
}

QTEST_APPLESS_MAIN(TestBannerList)
#include "tst_banner_list.moc"
