// The loader in the four situations a program meets: no library on the search path,
// a library that lacks one entry point, a library file cut short, and the real
// library. The build links this file into one executable per situation, named after
// it, and places each executable so that its RUNPATH finds the library meant for it.

#include "kalmir/table_fields.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/library_file.h"

#include <QTemporaryDir>
#include <QTest>

#include <vector>

namespace {

enum class Situation { Unknown, NoLibrary, Incomplete, Complete, Truncated };

// The executable's name ends in its situation.
Situation situation() {
    const QString name = QCoreApplication::applicationName();
    if (name.endsWith("_missing"))
        return Situation::NoLibrary;
    if (name.endsWith("_incomplete"))
        return Situation::Incomplete;
    if (name.endsWith("_complete"))
        return Situation::Complete;
    if (name.endsWith("_truncated"))
        return Situation::Truncated;
    return Situation::Unknown;
}

std::vector<void*> pointersOf(const CKalmirDll& dll) {
    std::vector<void*> pointers;
#define COLLECT_POINTER(name) pointers.push_back(reinterpret_cast<void*>(dll.KALMIR_##name));
    KALMIR_FOR_EACH_ENTRY_POINT(COLLECT_POINTER)
#undef COLLECT_POINTER
    return pointers;
}

} // namespace

class KalmirDllTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(situation() != Situation::Unknown, "unknown executable name"); }

    void startsAllZero() {
        QVERIFY(!g_kalmirDll.m_hModule);
        QCOMPARE(g_kalmirDll.m_bLoaded, 0);
        for (void* p : pointersOf(g_kalmirDll))
            QVERIFY(!p);
        QVERIFY(!g_kalmirDll.AllResolved());
    }

    void loadsAsTheSituationAllows() {
        g_kalmirDll.LoadDll();
        const auto pointers = pointersOf(g_kalmirDll);
        switch (situation()) {
        case Situation::Truncated:
            // A damaged file counts as missing: it is never mapped.
            QCOMPARE(QString::fromStdString(FindLibraryFile("libkalmir.so")),
                     QCoreApplication::applicationDirPath() + "/libkalmir.so");
            [[fallthrough]];
        case Situation::NoLibrary:
            QVERIFY(!g_kalmirDll.m_hModule);
            QCOMPARE(g_kalmirDll.m_bLoaded, 0);
            for (void* p : pointers)
                QVERIFY(!p);
            break;
        case Situation::Incomplete:
            QVERIFY(g_kalmirDll.m_hModule);
            QCOMPARE(g_kalmirDll.m_bLoaded, 0);
            QVERIFY(!g_kalmirDll.AllResolved());
            // Resolved in order up to the missing name; the rest stay as they were.
            QVERIFY(g_kalmirDll.KALMIR_CreateView == nullptr);
            QVERIFY(g_kalmirDll.KALMIR_GetCategoryInfo == nullptr);
            QVERIFY(g_kalmirDll.KALMIR_Compare != nullptr);
            QVERIFY(g_kalmirDll.KALMIR_AddRecord != nullptr);
            break;
        case Situation::Complete:
        case Situation::Unknown:
            QVERIFY(g_kalmirDll.m_hModule);
            QCOMPARE(g_kalmirDll.m_bLoaded, 1);
            QVERIFY(g_kalmirDll.AllResolved());
            for (void* p : pointers)
                QVERIFY(p);
            break;
        }
    }

    void secondLoadChangesNothing() {
        void* const module = g_kalmirDll.m_hModule;
        const int32_t loaded = g_kalmirDll.m_bLoaded;
        const auto pointers = pointersOf(g_kalmirDll);
        g_kalmirDll.LoadDll();
        QCOMPARE(g_kalmirDll.m_hModule, module);
        QCOMPARE(g_kalmirDll.m_bLoaded, loaded);
        QVERIFY(pointersOf(g_kalmirDll) == pointers);
    }

    void guardedForwarders() {
        if (situation() == Situation::Complete) {
            loadedForwardersReachTheLibrary();
            return;
        }
        // Not loaded: no call goes through, even where a pointer was resolved (the
        // stand-in's AddRecord would answer 0).
        QCOMPARE(g_kalmirDll.AddRecord(1, -2, 0, 0, 0, -1, 1, 0), -1);
        QCOMPARE(g_kalmirDll.SetData(1, 0, "x", 1, 0, 0, 0), 0);
        QCOMPARE(g_kalmirDll.PrintTable(1, "AfaPlan", 0, 0, 0, 0, -1), 0);
    }

    void resolveStopsAtTheFirstMissingName() {
        if (situation() == Situation::Incomplete || situation() == Situation::Complete) {
            PFN_KALMIR_GetLastError first = nullptr;
            PFN_KALMIR_GetLastError second = nullptr;
            QVERIFY(!ResolveEntryPoints(g_kalmirDll.m_hModule, 2, static_cast<void*>(&first),
                                        "KALMIR_Unknown", static_cast<void*>(&second),
                                        "KALMIR_GetLastError"));
            QVERIFY(!first);
            QVERIFY(!second);
        }
        PFN_KALMIR_GetLastError untouched = nullptr;
        QVERIFY(
            !ResolveEntryPoints(nullptr, 1, static_cast<void*>(&untouched), "KALMIR_GetLastError"));
        QVERIFY(!untouched);
    }

private:
    static void loadedForwardersReachTheLibrary() {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath("t.dbd").toUtf8();
        const int32_t db = g_kalmirDll.KALMIR_OpenDB(
            path.constData(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
            open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db > 0);
        const int32_t id = g_kalmirDll.AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(id > 0);
        QCOMPARE(g_kalmirDll.SetData(db, 1, "Text", id, 0, 0, 0), 1);
        QCOMPARE(QByteArray(g_kalmirDll.KALMIR_GetData(db, 1, id, 1, 0)), QByteArray("Text"));
        g_kalmirDll.KALMIR_CloseDB(db);
    }
};

QTEST_GUILESS_MAIN(KalmirDllTest)
#include "tst_kalmir_dll.moc"
