// The account table: the shipped one is complete and readable, a user's copy
// takes its place, and each malformed line is named.
#include "register/export/account_map.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

constexpr AccountPurpose kPurposes[] = {
    AccountPurpose::Depreciation,  AccountPurpose::LowValueWriteOff,
    AccountPurpose::PoolRelease,   AccountPurpose::BookValueLoss,
    AccountPurpose::BookValueGain, AccountPurpose::ProceedsLoss,
    AccountPurpose::ProceedsGain,  AccountPurpose::Asset,
    AccountPurpose::LowValueAsset, AccountPurpose::PoolAsset,
};
constexpr AssetGroup kGroups[] = {AssetGroup::Intangible, AssetGroup::Vehicles, AssetGroup::Office,
                                  AssetGroup::OtherMovable};

void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestAccountMap : public QObject {
    Q_OBJECT
private slots:
    void shippedTableCoversEveryPosting();
    void groupLineComesBeforeTheLineForEveryGroup();
    void namesEachMalformedLine_data();
    void namesEachMalformedLine();
    void userCopyReplacesTheShippedTable();
};

void TestAccountMap::shippedTableCoversEveryPosting() {
    const AccountMap map = ParseAccountMap(kShippedAccountMapText);
    QVERIFY(map.problems.empty());
    for (int chart : {3, 4})
        for (AccountPurpose purpose : kPurposes)
            for (AssetGroup group : kGroups) {
                const AccountEntry* entry = map.find(chart, {purpose, group});
                QVERIFY2(entry, AccountPurposeWord(purpose));
                QCOMPARE(entry->chart, chart);
                QVERIFY(!entry->source.empty());
                QVERIFY(!entry->label.empty());
            }
}

void TestAccountMap::groupLineComesBeforeTheLineForEveryGroup() {
    const AccountMap map = ParseAccountMap(kShippedAccountMapText);
    QCOMPARE(map.find(3, {AccountPurpose::Depreciation, AssetGroup::Vehicles})->account,
             std::string("4832"));
    QCOMPARE(map.find(3, {AccountPurpose::Depreciation, AssetGroup::Office})->account,
             std::string("4830"));
    QCOMPARE(map.find(4, {AccountPurpose::Asset, AssetGroup::Intangible})->account,
             std::string("0135"));
    QVERIFY(!map.find(5, {AccountPurpose::Asset, AssetGroup::Intangible}));
}

void TestAccountMap::namesEachMalformedLine_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("reason");
    QTest::newRow("too few columns") << QByteArray("03\t*\tafa\t4830") << "7 Spalten";
    QTest::newRow("chart 05") << QByteArray("05\t*\tafa\t4830\tAfA\tja\tq") << "03 oder 04";
    QTest::newRow("unknown group")
        << QByteArray("03\tgebaeude\tafa\t4830\tAfA\tja\tq") << "unbekannte Gruppe \"gebaeude\"";
    QTest::newRow("unknown purpose")
        << QByteArray("03\t*\tzinsen\t4830\tAfA\tja\tq") << "unbekannte Buchungsart";
    QTest::newRow("a group for a purpose of every group")
        << QByteArray("03\tkfz\tgwg\t4855\tGWG\tja\tq") << "Gruppe * erwartet";
    QTest::newRow("letters in the account")
        << QByteArray("03\t*\tafa\t48A0\tAfA\tja\tq") << "1 bis 8 Ziffern";
    QTest::newRow("nine digits") << QByteArray("03\t*\tafa\t483000000\tAfA\tja\tq")
                                 << "1 bis 8 Ziffern";
    QTest::newRow("checked neither ja nor nein")
        << QByteArray("03\t*\tafa\t4830\tAfA\tjo\tq") << "ja oder nein";
    QTest::newRow("the same key twice") << QByteArray("03\t*\tgwg\t4855\tGWG\tja\tq") << "doppelt";
}

void TestAccountMap::namesEachMalformedLine() {
    QFETCH(QByteArray, line);
    QFETCH(QString, reason);
    const QByteArray text = "# Kommentar\r\nKontenrahmen\tGruppe\tBuchungsart\tKonto\tBezeichnung"
                            "\tGeprüft\tQuelle\r\n03\t*\tgwg\t4855\tGWG\tja\tq\r\n\r\n" +
                            line + "\r\n04\t*\tgwg\t6260\tGWG\tja\tq\r\n";
    const AccountMap map = ParseAccountMap(text.toStdString());
    QCOMPARE(map.problems.size(), size_t(1));
    QCOMPARE(map.problems[0].line, 5);
    QVERIFY2(QString::fromStdString(map.problems[0].reason).contains(reason),
             map.problems[0].reason.c_str());
    QCOMPARE(map.entries.size(), size_t(2)); // the lines around it still count
}

void TestAccountMap::userCopyReplacesTheShippedTable() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string userDir = dir.path().toStdString() + "/";
    bool fromUser = true;
    AccountMap map = LoadAccountMap(userDir, &fromUser);
    QVERIFY(!fromUser);
    QVERIFY(map.problems.empty());
    QCOMPARE(map.find(3, {AccountPurpose::LowValueWriteOff, AssetGroup::Office})->account,
             std::string("4855"));

    WriteFile(dir.filePath("kontenrahmen.tsv"), "03\t*\tgwg\t4860\tGWG anders\tnein\tBerater\n");
    map = LoadAccountMap(userDir, &fromUser);
    QVERIFY(fromUser);
    QCOMPARE(map.find(3, {AccountPurpose::LowValueWriteOff, AssetGroup::Office})->account,
             std::string("4860"));

    // A copy that cannot be read is named, and the shipped table goes on.
    QVERIFY(QFile::remove(dir.filePath("kontenrahmen.tsv")));
    QVERIFY(mkfifo(dir.filePath("kontenrahmen.tsv").toLocal8Bit().constData(), 0600) == 0);
    map = LoadAccountMap(userDir, &fromUser);
    QVERIFY(!fromUser);
    QCOMPARE(map.problems.size(), size_t(1));
    QVERIFY(map.problems[0].reason.find("nicht gelesen") != std::string::npos);
    QCOMPARE(map.find(3, {AccountPurpose::LowValueWriteOff, AssetGroup::Office})->account,
             std::string("4855"));
}

QTEST_GUILESS_MAIN(TestAccountMap)
#include "tst_account_map.moc"
