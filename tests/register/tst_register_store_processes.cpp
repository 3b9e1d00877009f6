// Several programs on one register file: two writers at once lose no change,
// and a writer killed in the middle of its writes leaves a whole file that
// holds every change it reported as committed.

#include "register/store/register_store.h"
#include "tests/register/register_store_fixture.h"

#include <QProcess>
#include <QSet>
#include <QTest>

namespace {

QStringList CommittedIds(QByteArray output) {
    // A line without its newline was cut off by the kill.
    const qsizetype end = output.lastIndexOf('\n');
    output.truncate(end < 0 ? 0 : end);
    return QString::fromLatin1(output).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestRegisterStoreProcesses : public QObject {
    Q_OBJECT

private slots:
    void twoWritersAtOnceLoseNothing();
    void killedWriterLeavesEveryCommittedChange_data();
    void killedWriterLeavesEveryCommittedChange();
};

void TestRegisterStoreProcesses::twoWritersAtOnceLoseNothing() {
    RegisterStoreHome home;
    const std::string path = home.path("a.sqlite");
    {
        RegisterStore store;
        QVERIFY(store.create(path, {}));
        Asset counter = PlainAsset("Zähler", 20250101, 100);
        counter.note = "0";
        QVERIFY(store.addAsset(counter));
        QCOMPARE(counter.id, 1);
    }
    constexpr int kEach = 40;
    QProcess first;
    QProcess second;
    first.start(WRITER_PATH, {QString::fromStdString(path), "both", QString::number(kEach), "A"});
    second.start(WRITER_PATH, {QString::fromStdString(path), "both", QString::number(kEach), "B"});
    QVERIFY(first.waitForFinished(180000));
    QVERIFY(second.waitForFinished(180000));
    QCOMPARE(first.exitCode(), 0);
    QCOMPARE(second.exitCode(), 0);
    RegisterStore store;
    QVERIFY(store.open(path));
    QVERIFY(store.checkIntegrity());
    std::vector<Asset> assets;
    QVERIFY(store.readAssets(assets));
    QSet<QString> names;
    for (const Asset& asset : assets)
        names.insert(QString::fromStdString(asset.name));
    for (int i = 0; i < kEach; ++i) {
        QVERIFY(names.contains(QStringLiteral("A %1").arg(i)));
        QVERIFY(names.contains(QStringLiteral("B %1").arg(i)));
    }
    QCOMPARE(int(assets.size()), 1 + 2 * kEach);
    // Every raise of the counter was based on the one before: none lost.
    QCOMPARE(assets[0].note, std::to_string(2 * kEach));
    QCOMPARE(assets[0].revision, 1 + 2 * kEach);
    std::vector<ChangeEntry> log;
    QVERIFY(store.readChangeLog(log));
    QCOMPARE(int(log.size()), 1 + 4 * kEach);
}

void TestRegisterStoreProcesses::killedWriterLeavesEveryCommittedChange_data() {
    QTest::addColumn<int>("killAfter");
    QTest::newRow("after the first commits") << 3;
    QTest::newRow("in a long run of writes") << 60;
}

void TestRegisterStoreProcesses::killedWriterLeavesEveryCommittedChange() {
    QFETCH(int, killAfter);
    RegisterStoreHome home;
    const std::string path = home.path("a.sqlite");
    {
        RegisterStore store;
        QVERIFY(store.create(path, {}));
    }
    QProcess writer;
    writer.start(WRITER_PATH, {QString::fromStdString(path), "add", "100000", "K"});
    QVERIFY(writer.waitForStarted());
    QByteArray output;
    while (output.count('\n') < killAfter) {
        QVERIFY2(writer.waitForReadyRead(60000), "the writer stopped writing");
        output += writer.readAllStandardOutput();
    }
    writer.kill(); // SIGKILL: no handler, no cleanup
    QVERIFY(writer.waitForFinished(30000));
    output += writer.readAllStandardOutput();
    const QStringList committed = CommittedIds(output);
    QVERIFY(committed.size() >= killAfter);
    RegisterStore store;
    QVERIFY(store.open(path));
    QVERIFY(store.checkIntegrity());
    std::vector<Asset> assets;
    QVERIFY(store.readAssets(assets));
    QSet<qint64> stored;
    for (const Asset& asset : assets)
        stored.insert(asset.id);
    for (const QString& id : committed)
        QVERIFY2(stored.contains(id.toLongLong()), qPrintable(id));
    // At most the change being reported when the kill came is beyond the output.
    QVERIFY(assets.size() <= std::size_t(committed.size()) + 1);
    std::vector<ChangeEntry> log;
    QVERIFY(store.readChangeLog(log));
    QCOMPARE(log.size(), assets.size());
    // And the file takes new changes.
    Asset after = PlainAsset("Danach", 20250101, 100);
    QVERIFY(store.addAsset(after));
}

QTEST_GUILESS_MAIN(TestRegisterStoreProcesses)
#include "tst_register_store_processes.moc"
