// Reading the tables, the two lists and the first banner ahead of the window.
#include "app/startup_load.h"
#include "media/dib.h"
#include "recordstore/kalmir_dll.h"

#include <QCollator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Runs the start-up load against a scratch directory that holds the shipped tables and banner,
// nothing, or a broken banner, then checks the opened tables, both lists and the banner picture.
class TestStartupLoad : public QObject {
    Q_OBJECT
private slots:
    // Loads the record-store library once, because every row reads the tables through g_kalmirDll
    // and fails without it.
    void initTestCase();
    void readsWhatIsThere_data();
    void readsWhatIsThere();
};

namespace {

// The list starts with the empty entry, holds every record of the table once
// with its field 1, and is in the combo boxes' order.
void verifyList(const DbComboBinding& list, int32_t hDB) {
    QVERIFY(!list.entries.empty());
    QCOMPARE(list.entries.front().id, -1);
    QVERIFY(list.entries.front().text.isEmpty());
    QCOMPARE(list.hDB, hDB);
    QCOMPARE(list.nDataField, 1);
    QCOMPARE(list.nCategoryId, -2);
    // Handle 0 stands for a table that was not opened, and its list then holds the empty entry
    // alone.
    if (hDB == 0) {
        QCOMPARE(list.entries.size(), size_t{1});
        return;
    }
    int32_t records = 0;
    int32_t categories = 0;
    // The list holds one entry per record plus the empty one. Each entry's text is read again from
    // the table by its id and field 1, and neighbouring texts must be in non-decreasing order
    // under the collator.
    g_kalmirDll.KALMIR_GetDBProperties(hDB, &records, &categories);
    QVERIFY(records > 0);
    QCOMPARE(list.entries.size(), size_t(records) + 1);
    const QCollator collator = DbComboCollator();
    for (size_t i = 1; i < list.entries.size(); ++i) {
        const DbComboBinding::Entry& entry = list.entries[i];
        QCOMPARE(entry.text, QString::fromUtf8(g_kalmirDll.KALMIR_GetData(hDB, 1, entry.id, 0, 0)));
        QVERIFY2(collator.compare(list.entries[i - 1].text, entry.text) <= 0,
                 qPrintable(entry.text));
    }
}

} // namespace

void TestStartupLoad::initTestCase() {
    g_kalmirDll.LoadDll();
    QVERIFY(g_kalmirDll.m_bLoaded);
}

void TestStartupLoad::readsWhatIsThere_data() {
    QTest::addColumn<bool>("tables");
    QTest::addColumn<QByteArray>("banner"); // empty: the shipped first banner
    QTest::addColumn<bool>("bannerShown");

    QTest::newRow("everything shipped") << true << QByteArray() << true;
    QTest::newRow("empty program directory") << false << QByteArray("-") << false;
    QTest::newRow("banner is no picture") << true << QByteArray("kein JPEG") << false;
    // The banner is a FIFO with no writer, so this row only finishes if the load gives up on the
    // banner instead of waiting for data.
    QTest::newRow("banner is a FIFO nobody writes to") << true << QByteArray("fifo") << false;
}

void TestStartupLoad::readsWhatIsThere() {
    QFETCH(bool, tables);
    QFETCH(QByteArray, banner);
    QFETCH(bool, bannerShown);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shipped = QStringLiteral(NORVALO_PROGRAM_DIR "/");
    if (tables) {
        for (const char* name : {"AfA-Tabelle.dbd", "Steuersaetze.dbd"})
            QVERIFY(QFile::copy(shipped + name, dir.filePath(QString::fromUtf8(name))));
    }
    const QString bannerPath = dir.filePath(QStringLiteral("berechnung1.dat"));
    if (banner.isEmpty()) {
        QVERIFY(QFile::copy(shipped + "berechnung1.dat", bannerPath));
    } else if (banner == "fifo") {
        // mkfifo turns the banner path into a named pipe, and mode 0600 limits it to the owner.
        QVERIFY(::mkfifo(QFile::encodeName(bannerPath).constData(), 0600) == 0);
    } else if (banner != "-") {
        QFile file(bannerPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(banner);
    }

    TableLocations locations;
    locations.assetTable = dir.filePath(QStringLiteral("AfA-Tabelle.dbd")).toStdString();
    locations.vatTable = dir.filePath(QStringLiteral("Steuersaetze.dbd")).toStdString();
    // The paths point into the scratch directory even when the tables were not copied, so the load
    // meets missing files; get() waits for the load's result.
    StartupLoad load = StartStartupLoad(locations, bannerPath.toStdString()).get();

    QCOMPARE(load.assetDb != 0, tables);
    QCOMPARE(load.vatDb != 0, tables);
    verifyList(load.assetList, load.assetDb);
    verifyList(load.vatList, load.vatDb);
    QCOMPARE(load.firstBanner != nullptr, bannerShown);
    // The banner's size must match Qt's own JPEG reading of the same file.
    if (load.firstBanner) {
        const QImage picture(bannerPath, "JPEG");
        QCOMPARE(load.firstBanner->m_nWidth, picture.width());
        QCOMPARE(load.firstBanner->m_nHeight, picture.height());
    }
    if (banner.isEmpty()) { // the shipped picture has the column's size
        QCOMPARE(load.firstBanner->m_nWidth, 79);
        QCOMPARE(load.firstBanner->m_nHeight, 550);
    }
    g_kalmirDll.KALMIR_CloseDB(load.assetDb);
    g_kalmirDll.KALMIR_CloseDB(load.vatDb);
}

QTEST_MAIN(TestStartupLoad)
#include "tst_startup_load.moc"
