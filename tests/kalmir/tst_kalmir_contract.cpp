// The library contract as the program relies on it: opening and refusing files, field
// texts, records and categories, delete flags, child lists, moves, printing into a PDF
// file, exchange files, and durability with two writers and a killed writer.

#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"
#include "tests/support/locking_process.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray hashOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

std::vector<int32_t> childIds(int32_t db, int32_t id, int32_t kind, int32_t allLevels = 0,
                              int32_t lastFirst = 0, const char* selection = nullptr) {
    int32_t count = 0;
    int32_t* list = nullptr;
    std::vector<int32_t> ids;
    if (KALMIR_GetCategoryChildList(db, id, 0, lastFirst, allLevels, 0, &count, &list, kind,
                                    selection, 0) > 0)
        ids.assign(list, list + count);
    KALMIR_GetCategoryDeleteChildList(list);
    return ids;
}

QString text(int32_t db, int32_t field, int32_t id) {
    const char* t = KALMIR_GetData(db, field, id, 0, 0);
    return t ? QString::fromUtf8(t) : QStringLiteral("<null>");
}

PrintFieldDef fieldDef(const char* shortName, const char* heading, uint16_t align, uint16_t kind) {
    PrintFieldDef def{};
    def.nAlign = align;
    def.nReserved8 = -1;
    def.nNumberKind = kind;
    def.bReserved50[1] = 1;
    def.bReserved50[2] = 1;
    def.pszShortName = shortName;
    def.pszHeading = heading;
    return def;
}

QString pdfText(const QString& pdf) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class KalmirContractTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_counter = 0;

    QString freshPath() { return m_dir.filePath(QStringLiteral("t%1.dbd").arg(++m_counter)); }
    static int32_t create(const QString& path) {
        return KALMIR_OpenDB(path.toUtf8().constData(), open_flag::kWritable, open_flag::kCreate,
                             open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                             open_flag::kReserved, open_flag::kReserved);
    }
    static int32_t openExisting(const QString& path) {
        return KALMIR_OpenDB(path.toUtf8().constData(), open_flag::kWritable, open_flag::kMustExist,
                             open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                             open_flag::kReserved, open_flag::kReserved);
    }

    // A table with a few records written, closed again.
    QString filledTable() {
        const QString path = freshPath();
        const int32_t db = create(path);
        for (int i = 0; i < 200; ++i) {
            const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
            KALMIR_SetData(db, 0, QByteArray(500, 'x').constData(), id, 0, 0, 0);
        }
        KALMIR_CloseDB(db);
        return path;
    }

    // Writes that a table refusing every change must refuse, by name: a field text
    // of `record`, a rename of `folder`, a move of `record` into `folder`, a deletion
    // of `record`.
    using WriteCalls = std::map<QString, std::function<int32_t()>>;
    static WriteCalls basicWrites(int32_t db, int32_t folder, int32_t record) {
        return {
            {"SetData",
             [=] {
                 return KALMIR_SetData(db, 0, "neu", record, 0, 0, 0);
             }},
            {"Rename",
             [=] {
                 return KALMIR_SetCategoryInfo(db, folder, "H", nullptr, nullptr, 0, 0, nullptr, 0,
                                               0);
             }},
            {"Move",
             [=] {
                 const int32_t target = folder;
                 const int32_t position = -1;
                 return KALMIR_SetCategoryInfo(db, record, nullptr, nullptr, &target, 0, 1,
                                               &position, 0, 0);
             }},
            {"DeleteRecord",
             [=] {
                 return KALMIR_DeleteRecord(db, record, 7, 1, 0, 1);
             }},
        };
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void badFilesAreRefusedAndLeftAlone_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty file") << "empty";
        QTest::newRow("truncated table") << "truncated";
        QTest::newRow("text file") << "text";
        QTest::newRow("other SQLite database") << "foreign";
    }

    void badFilesAreRefusedAndLeftAlone() {
        QFETCH(QString, kind);
        QString path = freshPath();
        if (kind == "truncated") {
            path = filledTable();
            QFile file(path);
            QVERIFY(file.resize(file.size() / 2));
        } else if (kind == "foreign") {
            sqlite3* other = nullptr;
            QCOMPARE(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
            sqlite3_exec(other, "CREATE TABLE t(x); INSERT INTO t VALUES(1);", nullptr, nullptr,
                         nullptr);
            sqlite3_close(other);
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == "text")
                file.write("Das ist keine Tabelle.\n");
        }
        const QByteArray before = hashOf(path);
        QCOMPARE(openExisting(path), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_NOT_A_TABLE);
        QCOMPARE(hashOf(path), before);
        QVERIFY(!QFile::exists(path + "-journal"));
    }

    void onlyTheCreateFlagCreatesAMissingTable() {
        const QString path = freshPath();
        QCOMPARE(openExisting(path), 0);
        QVERIFY(!QFile::exists(path));
        const int32_t db = create(path);
        QVERIFY(db > 0);
        KALMIR_CloseDB(db);
        const int32_t again = openExisting(path);
        QVERIFY(again > 0);
        QCOMPARE(KALMIR_CloseDB(again), 1);
        QCOMPARE(KALMIR_CloseDB(again), 0);
    }

    void textsAreStoredWholeAndSurviveReopening() {
        const QString path = freshPath();
        int32_t db = create(path);
        const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(id > 0);
        QByteArray big(3 * 1024 * 1024, 'a');
        big[1000] = '\t';
        big.append("Ende äöüß");
        QCOMPARE(KALMIR_SetData(db, 7, big.constData(), id, 0, 0, 0), 1);
        QCOMPARE(KALMIR_SetData(db, 1, "Büromöbel", id, 0, 0, 0), 1);
        KALMIR_CloseDB(db);
        db = openExisting(path);
        QCOMPARE(QByteArray(KALMIR_GetData(db, 7, id, 0, 0)), big);
        QCOMPARE(text(db, 1, id), QStringLiteral("Büromöbel"));
        QCOMPARE(text(db, 2, id), QString());
        KALMIR_CloseDB(db);
    }

    // "Bü" + U+1F697: 1, 2 and 4 bytes. A name cut to its buffer keeps whole characters.
    void namesCutToTheirBufferKeepWholeCharacters_data() {
        QTest::addColumn<int>("bufferSize");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("room for all") << 8 << QByteArray("B\xC3\xBC\xF0\x9F\x9A\x97");
        QTest::newRow("inside the four-byte character") << 6 << QByteArray("B\xC3\xBC");
        QTest::newRow("inside the two-byte character") << 3 << QByteArray("B");
        QTest::newRow("only the end mark") << 1 << QByteArray();
    }
    void namesCutToTheirBufferKeepWholeCharacters() {
        QFETCH(int, bufferSize);
        QFETCH(QByteArray, expected);
        const int32_t db = create(freshPath());
        const int32_t id = KALMIR_AddCategory(db, -2, "B\xC3\xBC\xF0\x9F\x9A\x97", -1);
        char name[16];
        std::memset(name, 'x', sizeof name);
        CATEGORYINFO info{};
        info.pszName = name;
        info.nNameSize = bufferSize;
        QCOMPARE(KALMIR_GetCategoryInfo(db, id, &info), 1);
        QCOMPARE(QByteArray(name), expected);
        KALMIR_CloseDB(db);
    }

    void unknownHandlesIdsAndFieldsGiveFailureValues() {
        const int32_t db = create(freshPath());
        const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(!KALMIR_GetData(db + 1000, 0, id, 0, 0));
        QVERIFY(!KALMIR_GetData(db, 0, id + 1000, 0, 0));
        QVERIFY(!KALMIR_GetData(db, -1, id, 0, 0));
        QVERIFY(!KALMIR_GetData(db, KALMIR_MAX_FIELDS, id, 0, 0));
        QCOMPARE(KALMIR_SetData(db, 0, "x", id + 1000, 0, 0, 0), 0);
        QCOMPARE(KALMIR_AddRecord(db + 1000, -2, 0, 0, 0, -1, 1, 0), -1);
        QCOMPARE(KALMIR_AddRecord(db, id, 0, 0, 0, -1, 1, 0), -1); // a record holds nothing
        QCOMPARE(KALMIR_CreateView(db + 1000, nullptr, 3), 0);
        int32_t count = 5;
        int32_t* list = reinterpret_cast<int32_t*>(&count);
        QCOMPARE(
            KALMIR_GetCategoryChildList(db, id + 1000, 0, 0, 0, 0, &count, &list, 3, nullptr, 0),
            -1);
        QVERIFY(!list);
        QCOMPARE(count, 0);
        CATEGORYINFO info{};
        int32_t category = 0;
        info.pIsCategory = &category;
        QCOMPARE(KALMIR_GetCategoryInfo(db, id + 1000, &info), 0);
        info.hView = 9999;
        QCOMPARE(KALMIR_GetCategoryInfo(db, id, &info), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_INVALID_VIEW);
        QVERIFY(QByteArray(KALMIR_GetLastErrorString()).size() > 0);
        KALMIR_CloseDB(db);
    }

    // Every write on a read-only handle: its failure value, the documented error, and
    // the file untouched.
    void writesOnAReadOnlyHandleReportReadOnly_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("failureValue");
        QTest::newRow("SetData") << "SetData" << 0;
        QTest::newRow("AddField") << "AddField" << 0;
        QTest::newRow("AddRecord") << "AddRecord" << -1;
        QTest::newRow("AddCategory") << "AddCategory" << -1;
        QTest::newRow("DuplicateRecord") << "DuplicateRecord" << -1;
        QTest::newRow("DeleteRecord") << "DeleteRecord" << -1;
        QTest::newRow("EmptyData") << "EmptyData" << 0;
        QTest::newRow("SetCategoryInfo rename") << "Rename" << 0;
        QTest::newRow("SetCategoryInfo move") << "Move" << 0;
        QTest::newRow("SetCategoryInfo trial move") << "TrialMove" << 0;
        QTest::newRow("MoveChild") << "MoveChild" << 0;
        QTest::newRow("Import") << "Import" << -1;
    }

    void writesOnAReadOnlyHandleReportReadOnly() {
        QFETCH(QString, call);
        QFETCH(int, failureValue);
        const QString path = freshPath();
        int32_t db = create(path);
        const int32_t folder = KALMIR_AddCategory(db, -2, "F", -1);
        const int32_t record = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(KALMIR_SetData(db, 0, "alt", record, 0, 0, 0));
        const QByteArray exchange = m_dir.filePath(QStringLiteral("ro.tsv")).toUtf8();
        QCOMPARE(KALMIR_Export(db, exchange.constData(), -2, 0), 2);
        KALMIR_CloseDB(db);
        const QByteArray before = hashOf(path);

        db = KALMIR_OpenDB(path.toUtf8().constData(), open_flag::kReadOnly, open_flag::kMustExist,
                           open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                           open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db);
        const PrintFieldDef def = fieldDef("Jahr", "Jahr", 1, 0);
        int32_t target = folder;
        int32_t position = -1;
        WriteCalls calls = basicWrites(db, folder, record);
        calls.insert({
            {"AddField",
             [&] {
                 return KALMIR_AddField(db, &def, 0, 0);
             }},
            {"AddRecord",
             [&] {
                 return KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
             }},
            {"AddCategory",
             [&] {
                 return KALMIR_AddCategory(db, -2, "G", -1);
             }},
            {"DuplicateRecord",
             [&] {
                 return KALMIR_DuplicateRecord(db, record);
             }},
            {"EmptyData",
             [&] {
                 return KALMIR_EmptyData(db, 1);
             }},
            {"TrialMove",
             [&] {
                 return KALMIR_SetCategoryInfo(db, record, nullptr, nullptr, &target, 0, 1,
                                               &position, 1, 0);
             }},
            {"MoveChild",
             [&] {
                 return KALMIR_MoveChild(db, record, folder, -1);
             }},
            {"Import",
             [&] {
                 return KALMIR_Import(db, exchange.constData(), folder, 0);
             }},
        });
        QCOMPARE(calls.at(call)(), failureValue);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_READ_ONLY);

        // Reading goes on, and the open flag of a folder, kept in the view, still changes.
        QCOMPARE(text(db, 0, record), QStringLiteral("alt"));
        QCOMPARE(childIds(db, -2, 3), (std::vector<int32_t>{folder, record}));
        const int32_t view = KALMIR_CreateView(db, nullptr, 3);
        const int32_t open = 1;
        QCOMPARE(
            KALMIR_SetCategoryInfo(db, folder, nullptr, &open, nullptr, 0, 0, nullptr, 0, view), 1);
        KALMIR_CloseDB(db);
        QCOMPARE(hashOf(path), before);
    }

    void writesOnALockedTableReportBusyAndChangeNothing_data() {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("failureValue");
        QTest::newRow("SetData") << "SetData" << 0;
        QTest::newRow("SetCategoryInfo rename") << "Rename" << 0;
        QTest::newRow("SetCategoryInfo move") << "Move" << 0;
        QTest::newRow("DeleteRecord") << "DeleteRecord" << -1;
    }

    void writesOnALockedTableReportBusyAndChangeNothing() {
        QFETCH(QString, call);
        QFETCH(int, failureValue);
        QVERIFY(KALMIR_SetDefaultOption("LockWait", "100"));
        const auto defaultWait = qScopeGuard([] { KALMIR_SetDefaultOption("LockWait", nullptr); });
        const QString path = freshPath();
        const int32_t db = create(path);
        const int32_t folder = KALMIR_AddCategory(db, -2, "F", -1);
        const int32_t record = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(KALMIR_SetData(db, 0, "alt", record, 0, 0, 0));
        const int32_t other = KALMIR_AddCategory(db, -2, "G", -1);
        const QByteArray before = hashOf(path);

        LockingProcess locker(path);
        QVERIFY(locker.locked());
        const WriteCalls calls = basicWrites(db, folder, record);
        QCOMPARE(calls.at(call)(), failureValue);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_BUSY);
        // What the handle read before stays while the file can't be read.
        QCOMPARE(childIds(db, -2, 3, 1), (std::vector<int32_t>{folder, record, other}));
        char name[16] = {};
        CATEGORYINFO info{};
        info.pszName = name;
        info.nNameSize = sizeof name;
        QCOMPARE(KALMIR_GetCategoryInfo(db, folder, &info), 1);
        QCOMPARE(QByteArray(name), QByteArray("F"));

        locker.unlock();
        QCOMPARE(hashOf(path), before);
        QCOMPARE(childIds(db, -2, 3, 1), (std::vector<int32_t>{folder, record, other}));
        QCOMPARE(text(db, 0, record), QStringLiteral("alt"));
        // Once the other program is done, the same write goes through.
        QVERIFY(calls.at(call)() != failureValue);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_NONE);
        KALMIR_CloseDB(db);
    }

    // Tree: F{ e1, S{ e2, T{ e3 } }, e4 }, g after F.
    void deleteFlagsDecideWhatStaysAndKeptChildrenMoveUp_data() {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QString>("rootAfter");
        QTest::newRow("1 node only") << 1 << "e1 S{e2 T{e3}} e4 g";
        QTest::newRow("3 node and sub-folders") << 3 << "e1 e2 e3 e4 g";
        QTest::newRow("5 node and its own entries") << 5 << "S{e2 T{e3}} g";
        QTest::newRow("7 everything") << 7 << "g";
        QTest::newRow("2 sub-folders only") << 2 << "F{e1 e2 e3 e4} g";
        QTest::newRow("6 sub-folders and entries") << 6 << "F{} g";
    }

    void deleteFlagsDecideWhatStaysAndKeptChildrenMoveUp() {
        QFETCH(int, flags);
        QFETCH(QString, rootAfter);
        const int32_t db = create(freshPath());
        QMap<int32_t, QString> names;
        auto record = [&](int32_t parent, const QString& name) {
            const int32_t id = KALMIR_AddRecord(db, parent, 0, 0, 0, -1, 1, 0);
            names[id] = name;
            return id;
        };
        auto folder = [&](int32_t parent, const QString& name) {
            const int32_t id = KALMIR_AddCategory(db, parent, name.toUtf8().constData(), -1);
            names[id] = name;
            return id;
        };
        const int32_t f = folder(-2, "F");
        record(f, "e1");
        const int32_t s = folder(f, "S");
        record(s, "e2");
        const int32_t t = folder(s, "T");
        record(t, "e3");
        record(f, "e4");
        record(-2, "g");
        KALMIR_DeleteRecord(db, f, flags, 1, 0, 1);
        std::function<QString(int32_t)> describe = [&](int32_t id) {
            QStringList parts;
            for (int32_t c : childIds(db, id, 3)) {
                CATEGORYINFO info{};
                int32_t category = 0;
                info.pIsCategory = &category;
                KALMIR_GetCategoryInfo(db, c, &info);
                parts << (category ? names[c] + "{" + describe(c) + "}" : names[c]);
            }
            return parts.join(' ');
        };
        QCOMPARE(describe(-2), rootAfter);
        KALMIR_CloseDB(db);
    }

    void childListsByKindLevelOrderAndSelection() {
        const int32_t db = create(freshPath());
        const int32_t a = KALMIR_AddCategory(db, -2, "A", -1);
        const int32_t r1 = KALMIR_AddRecord(db, a, 0, 0, 0, -1, 1, 0);
        KALMIR_SetData(db, 1, "Personenkraftwagen", r1, 0, 0, 0);
        const int32_t b = KALMIR_AddCategory(db, a, "B", -1);
        const int32_t r2 = KALMIR_AddRecord(db, b, 0, 0, 0, -1, 1, 0);
        KALMIR_SetData(db, 1, "Lastkraftwagen", r2, 0, 0, 0);
        const int32_t r3 = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        KALMIR_SetData(db, 1, "Büromöbel", r3, 0, 0, 0);
        QCOMPARE(childIds(db, -2, 3), (std::vector<int32_t>{a, r3}));
        QCOMPARE(childIds(db, -2, 3, 1), (std::vector<int32_t>{a, r1, b, r2, r3}));
        QCOMPARE(childIds(db, -2, 2, 1), (std::vector<int32_t>{r1, r2, r3}));
        QCOMPARE(childIds(db, -2, 1, 1), (std::vector<int32_t>{a, b}));
        QCOMPARE(childIds(db, a, 3, 0, 1), (std::vector<int32_t>{b, r1}));
        QCOMPARE(childIds(db, -2, 2, 1, 0, "KRAFTWAGEN"), (std::vector<int32_t>{r1, r2}));
        int32_t count = 0;
        int32_t* list = nullptr;
        QCOMPARE(KALMIR_GetCategoryChildList(db, a, 0, 0, 0, 1, &count, &list, 3, nullptr, 0), 1);
        QCOMPARE(count, 2);
        QCOMPARE(list[2], -1);
        KALMIR_GetCategoryDeleteChildList(list);
        KALMIR_CloseDB(db);
    }

    void movesIntoTheOwnSubtreeAreRefused() {
        const int32_t db = create(freshPath());
        const int32_t a = KALMIR_AddCategory(db, -2, "A", -1);
        const int32_t b = KALMIR_AddCategory(db, a, "B", -1);
        const int32_t e = KALMIR_AddRecord(db, b, 0, 0, 0, -1, 1, 0);
        const int32_t g = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        auto trial = [&](int32_t src, int32_t target, int32_t mode) {
            int32_t position = -1;
            return KALMIR_SetCategoryInfo(db, src, nullptr, nullptr, &target, 0, mode, &position, 1,
                                          0);
        };
        QCOMPARE(trial(a, b, 1), 0);
        QCOMPARE(trial(a, e, 2), 0);
        QCOMPARE(trial(a, a, 1), 0);
        QCOMPARE(trial(g, -2, 2), 0); // beside the root
        QCOMPARE(trial(g, e, 1), 0);  // into an entry
        QCOMPARE(trial(g, b, 1), 1);
        QCOMPARE(childIds(db, b, 3), (std::vector<int32_t>{e})); // trial changes nothing
        int32_t target = e;
        int32_t position = -1;
        QCOMPARE(KALMIR_SetCategoryInfo(db, g, nullptr, nullptr, &target, 0, 2, &position, 0, 0),
                 1);
        QCOMPARE(childIds(db, b, 3), (std::vector<int32_t>{e, g}));
        QCOMPARE(KALMIR_IsChildOf(db, g, a), 1);
        KALMIR_CloseDB(db);
    }

    void printsTheTableIntoAPdfFile() {
        const int32_t db = create(freshPath());
        const PrintFieldDef defs[] = {fieldDef("Jahr", "Jahr", 1, 0),
                                      fieldDef("Jahresprozent", "Jahresprozent", 1, 1),
                                      fieldDef("Methode", "Methode", 0, 2)};
        for (int32_t i = 0; i < 3; ++i)
            QCOMPARE(KALMIR_AddField(db, &defs[i], i, 0), 1);
        QCOMPARE(QByteArray(KALMIR_GetFieldName(db, 1)), QByteArray("Jahresprozent"));
        QCOMPARE(KALMIR_GetFieldSize(db), 3);
        for (int year = 2006; year < 2006 + 90; ++year) {
            const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
            KALMIR_SetData(db, 0, QByteArray::number(year).constData(), id, 0, 0, 0);
            KALMIR_SetData(db, 1, "30.00", id, 0, 0, 0);
            KALMIR_SetData(db, 2, year % 2 ? "Linear" : "Degressiv", id, 0, 0, 0);
        }
        const QString pdf = m_dir.filePath(QStringLiteral("plan.pdf"));
        QCOMPARE(KALMIR_SetDefaultOption("PrintToFile", pdf.toUtf8().constData()), 1);
        QCOMPARE(KALMIR_PrintTable(db, "AfaPlan", 0, 0, 0, 0, -1), 1);
        KALMIR_PrintTableDeleteOption("PrintToFile");
        const QString printed = pdfText(pdf);
        QVERIFY2(printed.contains("AfaPlan"), qPrintable(printed.left(400)));
        QVERIFY(printed.contains("Jahresprozent"));
        QVERIFY(printed.contains("2006"));
        QVERIFY(printed.contains("2095"));
        QVERIFY(printed.contains("30.00 %"));
        QVERIFY(printed.contains("Degressiv"));
        QVERIFY(printed.contains("Seite 1 von 2"));
        QVERIFY(printed.contains("Seite 2 von 2"));
        QVERIFY(printed.contains(QDate::currentDate().toString("dd.MM.yyyy")));
        KALMIR_CloseDB(db);
    }

    void printsTheLastLineBelowTheRecords() {
        const int32_t db = create(freshPath());
        const PrintFieldDef def = fieldDef("Jahr", "Jahr", 1, 0);
        QCOMPARE(KALMIR_AddField(db, &def, 0, 0), 1);
        for (const char* year : {"2015", "2016"}) {
            const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
            KALMIR_SetData(db, 0, year, id, 0, 0, 0);
        }
        const QString pdf = m_dir.filePath(QStringLiteral("last-line.pdf"));
        QCOMPARE(KALMIR_SetDefaultOption("PrintToFile", pdf.toUtf8().constData()), 1);
        QCOMPARE(KALMIR_SetDefaultOption("PrintLastLine", "Erste Zeile\nZweite Zeile"), 1);
        QCOMPARE(KALMIR_PrintTable(db, "AfaPlan", 0, 0, 0, 0, -1), 1);
        const QString printed = pdfText(pdf).simplified();
        QVERIFY2(printed.contains("2015 2016 Erste Zeile Zweite Zeile"), qPrintable(printed));
        QVERIFY(printed.contains("Seite 1 von 1"));

        // Removed, the option prints nothing.
        QCOMPARE(KALMIR_PrintTableDeleteOption("PrintLastLine"), 1);
        QCOMPARE(KALMIR_PrintTable(db, "AfaPlan", 0, 0, 0, 0, -1), 1);
        QVERIFY(!pdfText(pdf).contains("Erste Zeile"));
        KALMIR_PrintTableDeleteOption("PrintToFile");
        KALMIR_CloseDB(db);
    }

    void exportAndImportRoundTrip() {
        const int32_t db = create(freshPath());
        const int32_t a = KALMIR_AddCategory(db, -2, "3 Fahrzeuge/Straße", -1);
        const int32_t r = KALMIR_AddRecord(db, a, 0, 0, 0, -1, 1, 0);
        KALMIR_SetData(db, 0, "3.2", r, 0, 0, 0);
        KALMIR_SetData(db, 4, "Zeile 1\nZeile 2\tmit Tab \\ Ende", r, 0, 0, 0);
        const QByteArray first = m_dir.filePath("a.tsv").toUtf8();
        QCOMPARE(KALMIR_Export(db, first.constData(), -2, 0), 2);
        const int32_t copy = create(freshPath());
        QCOMPARE(KALMIR_Import(copy, first.constData(), -2, 0), 2);
        const QByteArray second = m_dir.filePath("b.tsv").toUtf8();
        QCOMPARE(KALMIR_Export(copy, second.constData(), -2, 0), 2);
        QCOMPARE(hashOf(second), hashOf(first));
        const auto records = childIds(copy, -2, 2, 1);
        QCOMPARE(records.size(), size_t(1));
        QCOMPARE(text(copy, 4, records[0]), QStringLiteral("Zeile 1\nZeile 2\tmit Tab \\ Ende"));
        KALMIR_CloseDB(db);
        KALMIR_CloseDB(copy);
    }

    void fieldTextsOfOtherWritersAppearAfterLoad() {
        const QString path = freshPath();
        const int32_t writer = create(path);
        const int32_t id = KALMIR_AddRecord(writer, -2, 0, 0, 0, -1, 1, 0);
        QCOMPARE(KALMIR_SetData(writer, 2, "6", id, 0, 0, 0), 1);
        const int32_t reader = openExisting(path);
        QCOMPARE(text(reader, 2, id), QStringLiteral("6"));

        // The reader keeps what it read, like its tree, until it loads again;
        // its own writes it sees at once.
        QCOMPARE(KALMIR_SetData(writer, 2, "8", id, 0, 0, 0), 1);
        QCOMPARE(text(writer, 2, id), QStringLiteral("8"));
        QCOMPARE(text(reader, 2, id), QStringLiteral("6"));
        QCOMPARE(KALMIR_Load(reader), 1);
        QCOMPARE(text(reader, 2, id), QStringLiteral("8"));
        QCOMPARE(KALMIR_SetData(reader, 3, "neu", id, 0, 0, 0), 1);
        QCOMPARE(text(reader, 3, id), QStringLiteral("neu"));
        QCOMPARE(text(reader, 4, id), QString()); // never written: empty
        KALMIR_CloseDB(writer);
        KALMIR_CloseDB(reader);
    }

    void aBatchCommitsOnceAndOthersSeeItWhenItEnds() {
        const QString path = freshPath();
        const int32_t writer = create(path);
        const int32_t reader = openExisting(path);
        QCOMPARE(KALMIR_ExecAction(writer, KALMIR_ACTION_BEGIN_BATCH, nullptr), 1);
        const int32_t folder = KALMIR_AddCategory(writer, -2, "Ordner", -1);
        std::vector<int32_t> ids;
        for (int i = 0; i < 3; ++i) {
            ids.push_back(KALMIR_AddRecord(writer, i == 0 ? folder : -2, 0, 0, 0, -1, 1, 0));
            QCOMPARE(
                KALMIR_SetData(writer, 1, QByteArray::number(i).constData(), ids.back(), 0, 0, 0),
                1);
        }
        // A failing write undoes only itself.
        QCOMPARE(KALMIR_AddRecord(writer, 999999, 0, 0, 0, -1, 1, 0), -1);
        QCOMPARE(childIds(writer, -2, 3), (std::vector<int32_t>{folder, ids[1], ids[2]}));
        QCOMPARE(childIds(writer, folder, 3), std::vector<int32_t>{ids[0]});
        QCOMPARE(text(writer, 1, ids[2]), QStringLiteral("2"));

        // Until the batch ends, other handles see the table as it was.
        QCOMPARE(KALMIR_Load(reader), 1);
        QVERIFY(childIds(reader, -2, 3).empty());
        QCOMPARE(KALMIR_ExecAction(writer, KALMIR_ACTION_END_BATCH, nullptr), 1);
        QCOMPARE(KALMIR_Load(reader), 1);
        QCOMPARE(childIds(reader, -2, 3), (std::vector<int32_t>{folder, ids[1], ids[2]}));
        QCOMPARE(text(reader, 1, ids[0]), QStringLiteral("0"));

        // Each write commits on its own again.
        const int32_t after = KALMIR_AddRecord(writer, -2, 0, 0, 0, -1, 1, 0);
        QCOMPARE(KALMIR_Load(reader), 1);
        QCOMPARE(childIds(reader, -2, 3).back(), after);
        KALMIR_CloseDB(reader);
        KALMIR_CloseDB(writer);
    }

    void batchRefusalsAndClosingInABatch() {
        const QString path = freshPath();
        const int32_t db = create(path);
        QCOMPARE(KALMIR_ExecAction(db, KALMIR_ACTION_END_BATCH, nullptr), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_REFUSED);
        QCOMPARE(KALMIR_ExecAction(db, 77, nullptr), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_NOT_SUPPORTED);
        QCOMPARE(KALMIR_ExecAction(db + 1000, KALMIR_ACTION_BEGIN_BATCH, nullptr), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_INVALID_HANDLE);

        QCOMPARE(KALMIR_ExecAction(db, KALMIR_ACTION_BEGIN_BATCH, nullptr), 1);
        QCOMPARE(KALMIR_ExecAction(db, KALMIR_ACTION_BEGIN_BATCH, nullptr), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_REFUSED);
        const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QCOMPARE(KALMIR_SetData(db, 2, "7", id, 0, 0, 0), 1);
        // Closing ends the batch and keeps what it wrote.
        QCOMPARE(KALMIR_CloseDB(db), 1);
        const int32_t again = openExisting(path);
        QCOMPARE(childIds(again, -2, 3), std::vector<int32_t>{id});
        QCOMPARE(text(again, 2, id), QStringLiteral("7"));
        KALMIR_CloseDB(again);

        const int32_t readOnly =
            KALMIR_OpenDB(path.toUtf8().constData(), open_flag::kReadOnly, open_flag::kMustExist,
                          open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                          open_flag::kReserved, open_flag::kReserved);
        QCOMPARE(KALMIR_ExecAction(readOnly, KALMIR_ACTION_BEGIN_BATCH, nullptr), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_READ_ONLY);
        KALMIR_CloseDB(readOnly);
    }

    void twoProcessesWritingAtOnceLoseNoWrite() {
        const QString path = freshPath();
        KALMIR_CloseDB(create(path));
        const QByteArray file = path.toUtf8();
        constexpr int kWrites = 40;
        auto writer = [&](const char* tag) {
            const int32_t db =
                KALMIR_OpenDB(file.constData(), open_flag::kWritable, open_flag::kMustExist,
                              open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                              open_flag::kReserved, open_flag::kReserved);
            int ok = 0;
            for (int i = 0; i < kWrites; ++i) {
                const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
                ok += id > 0 && KALMIR_SetData(db, 0, tag, id, 0, 0, 0) == 1;
            }
            KALMIR_CloseDB(db);
            return ok;
        };
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0)
            _exit(writer("Kind") == kWrites ? 0 : 1);
        const int parentWrites = writer("Eltern");
        int status = 0;
        waitpid(child, &status, 0);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(parentWrites, kWrites);
        const int32_t db = openExisting(path);
        QCOMPARE(KALMIR_Seek(db, 0, "Kind", -1) > 0, true);
        int children = 0, parents = 0;
        for (int32_t id : childIds(db, -2, 2)) {
            children += text(db, 0, id) == "Kind";
            parents += text(db, 0, id) == "Eltern";
        }
        QCOMPARE(children, kWrites);
        QCOMPARE(parents, kWrites);
        KALMIR_CloseDB(db);
    }

    void aWriterKilledMidWayLeavesAnIntactTable() {
        const QString path = freshPath();
        KALMIR_CloseDB(create(path));
        const QByteArray file = path.toUtf8();
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            const int32_t db =
                KALMIR_OpenDB(file.constData(), open_flag::kWritable, open_flag::kMustExist,
                              open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                              open_flag::kReserved, open_flag::kReserved);
            const QByteArray payload(20000, 'z');
            for (;;) {
                const int32_t f = KALMIR_AddCategory(db, -2, "F", -1);
                const int32_t id = KALMIR_AddRecord(db, f, 0, 0, 0, -1, 1, 0);
                KALMIR_SetData(db, 3, payload.constData(), id, 0, 0, 0);
                KALMIR_DeleteRecord(db, f, 1, 1, 0, 1);
            }
        }
        QTest::qWait(700);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const int32_t db = openExisting(path);
        QVERIFY(db > 0);
        QVERIFY(!childIds(db, -2, 3, 1).empty());
        KALMIR_CloseDB(db);
        sqlite3* check = nullptr;
        QCOMPARE(sqlite3_open(file.constData(), &check), SQLITE_OK);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(check, "PRAGMA integrity_check", -1, &statement, nullptr);
        QCOMPARE(sqlite3_step(statement), SQLITE_ROW);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
                 QByteArray("ok"));
        sqlite3_finalize(statement);
        sqlite3_close(check);
    }
};

QTEST_MAIN(KalmirContractTest)
#include "tst_kalmir_contract.moc"
