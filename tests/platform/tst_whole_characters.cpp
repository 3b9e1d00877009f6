// Cutting texts at whole characters: code points counted, graphemes kept whole.

#include "platform/whole_characters.h"

#include <QTest>

namespace {

const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80"); // U+1F600, a surrogate pair
const QString kAcuteE = QString::fromUtf8("e\xCC\x81");       // e + combining acute
const QString kFlagDe = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"); // two indicators

} // namespace

class WholeCharactersTest : public QObject {
    Q_OBJECT

private slots:
    void leftWholeCharacters_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");
        QTest::newRow("shorter than the limit") << QStringLiteral("Pkw") << 5 << "Pkw";
        QTest::newRow("plain letters cut") << QStringLiteral("Gebäude") << 3 << "Geb";
        QTest::newRow("pair before the cut counts once")
            << "ab" + kSmile + "cd" << 3 << "ab" + kSmile;
        QTest::newRow("pair across the cut is left out") << "abc" + kSmile << 3 << "abc";
        QTest::newRow("pair right at the limit is kept")
            << "abc" + kSmile + "d" << 4 << "abc" + kSmile;
        QTest::newRow("accent at the cut takes its letter") << "ab" + kAcuteE << 3 << "ab";
        QTest::newRow("accent before the cut stays") << "ab" + kAcuteE + "x" << 4 << "ab" + kAcuteE;
        QTest::newRow("flag across the cut is left out") << "a" + kFlagDe << 2 << "a";
        QTest::newRow("one grapheme over the limit: whole code points")
            << "e" + QString(5, QChar(0x0301)) << 3 << "e" + QString(2, QChar(0x0301));
        QTest::newRow("zero keeps nothing") << QStringLiteral("abc") << 0 << "";
    }
    void leftWholeCharacters() {
        QFETCH(QString, text);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        QCOMPARE(platform::leftWholeCharacters(text, limit), expected);
    }

    void graphemeEnds() {
        QCOMPARE(platform::graphemeEnds(QString()), std::vector<qsizetype>{});
        const QString text = "a" + kSmile + kAcuteE + kFlagDe + "z";
        QCOMPARE(platform::graphemeEnds(text), (std::vector<qsizetype>{1, 3, 5, 9, 10}));
    }
};

QTEST_MAIN(WholeCharactersTest)
#include "tst_whole_characters.moc"
