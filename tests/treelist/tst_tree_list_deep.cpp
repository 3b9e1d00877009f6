// A table nested 200,000 levels deep (a damaged or hostile file): the tree list
// opens, closes and reopens it and removes a node of it without running out of
// stack. The table is written straight into the file in one transaction.

#include "edit_fixture.h"
#include "tree_fixture.h"

#include "kalmir/table_fields.h"
#include "recordstore/kalmir_dll.h"

#include <QTest>
#include <sqlite3.h>

namespace {

constexpr int32_t kDepth = 200000;

// Folders 1 .. kDepth, each inside the one before, and one entry at the bottom.
bool fillNested(const QByteArray& path) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.constData(), &db) == SQLITE_OK;
    const QByteArray sql = QByteArray(R"sql(
        BEGIN;
        WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)
        INSERT INTO nodes(id, parent, sort, is_category, name)
            SELECT i, CASE i WHEN 1 THEN -1 ELSE i - 1 END, 0, 1, 'Ebene ' || i FROM n;
        INSERT INTO nodes(id, parent, sort, is_category, name)
            VALUES(%1 + 1, %1, 0, 0, 'Anlagegut');
        COMMIT;)sql")
                               .replace("%1", QByteArray::number(kDepth));
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

} // namespace

class DeepTreeTest : public QObject {
    Q_OBJECT

private slots:
    void opensClosesAndDeletesInADeepTable() {
        QTemporaryDir dir;
        const QByteArray path = dir.filePath(QStringLiteral("deep.dbd")).toUtf8();
        g_kalmirDll.LoadDll();
        QCOMPARE(g_kalmirDll.m_bLoaded, 1);
        // Created empty by the library, filled behind its back, then opened again.
        g_kalmirDll.KALMIR_CloseDB(g_kalmirDll.KALMIR_OpenDB(
            path.constData(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
            open_flag::kReserved, open_flag::kUnchecked, open_flag::kReserved,
            open_flag::kReserved));
        QVERIFY(fillNested(path));
        const int32_t db = g_kalmirDll.KALMIR_OpenDB(path.constData(), open_flag::kWritable,
                                                     open_flag::kMustExist, open_flag::kReserved,
                                                     open_flag::kReserved, open_flag::kUnchecked,
                                                     open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db > 0);

        RecordingParent parent;
        auto* tree = new CTreeListCtrl(&parent);
        tree->BindView(db, nullptr, 3);
        QCOMPARE(tree->itemCount(), 2); // "Konten" and the closed first level
        tree->setItemState(-1, 0, platform::kStateSelected);
        tree->setItemState(1, platform::kStateSelected, platform::kStateSelected);

        // Keypad asterisk opens everything below: every level and the entry.
        keypad(*tree, Qt::Key_Asterisk);
        QCOMPARE(tree->itemCount(), kDepth + 2);
        QCOMPARE(tree->GetRowId(kDepth + 1), kDepth + 1);
        QCOMPARE(tree->itemIndent(kDepth + 1), kDepth + 2);

        // Keypad minus closes the first level; keypad plus shows the levels below
        // open again, as they were.
        keypad(*tree, Qt::Key_Minus);
        QCOMPARE(tree->itemCount(), 2);
        keypad(*tree, Qt::Key_Plus);
        QCOMPARE(tree->itemCount(), kDepth + 2);

        // Deleting only the first level lifts the levels below it by one; the open
        // folder's rows are removed and the tree is built again.
        tree->DeleteNodeRows(1, 1, 1);
        QCOMPARE(tree->itemCount(), kDepth + 1);
        QCOMPARE(tree->GetRowId(1), 2);
        QCOMPARE(tree->itemIndent(kDepth), kDepth + 1);

        delete tree;
        g_kalmirDll.KALMIR_CloseDB(db);
    }
};

QTEST_MAIN(DeepTreeTest)
#include "tst_tree_list_deep.moc"
