// Writes the table refuses: a rename or a deletion in the tree list while another
// process holds the table locked, or on a table opened for reading only. The list
// goes on showing what the table holds, and the user is told once.

#include "box_answerer.h"
#include "edit_fixture.h"

#include "kalmir/table_fields.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/list_edit_ctrl.h"
#include "tests/support/locking_process.h"

#include <QScopeGuard>
#include <QTest>
#include <memory>

namespace {

using Answers = QList<QMessageBox::StandardButton>;

const QString kInUse = QStringLiteral(
    "Die AfA-Tabelle wird gerade von einem anderen Programm benutzt. Bitte später erneut "
    "versuchen.");
const QString kReadOnly =
    QStringLiteral("Die AfA-Tabelle ist schreibgeschützt. Die Änderung wurde nicht gespeichert.");

// What a fresh handle on the table file reads: every node with its name.
QStringList tableAsRead(const QString& path) {
    const int32_t db = g_kalmirDll.KALMIR_OpenDB(path.toUtf8().constData(), open_flag::kReadOnly,
                                                 open_flag::kMustExist, open_flag::kReserved,
                                                 open_flag::kReserved, open_flag::kUnchecked,
                                                 open_flag::kReserved, open_flag::kReserved);
    if (!db)
        return {QStringLiteral("<not opened>")};
    int32_t count = 0;
    int32_t* list = nullptr;
    QStringList nodes;
    if (g_kalmirDll.KALMIR_GetCategoryChildList(db, -2, 0, 0, 1, 0, &count, &list, 3, nullptr, 0) >=
        0)
        for (int32_t i = 0; i < count; ++i)
            nodes << QStringLiteral("%1=%2").arg(list[i]).arg(nodeName(db, list[i]));
    g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    g_kalmirDll.KALMIR_CloseDB(db);
    return nodes;
}

QStringList rowTexts(const CTreeListCtrl& tree) {
    QStringList texts;
    for (int row = 0; row < tree.itemCount(); ++row)
        texts << tree.itemText(row, 0);
    return texts;
}

} // namespace

class TreeListRefusedTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
        // Tables opened from now on give up on another program's lock this soon.
        QVERIFY(g_kalmirDll.KALMIR_SetDefaultOption("LockWait", "150"));
    }

    void refusedWriteLeavesTheListAsTheTableIs_data() {
        QTest::addColumn<QString>("table"); // "locked" or "read-only"
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("openIt");
        QTest::addColumn<Answers>("questions"); // empty: rename instead of delete
        QTest::addColumn<QString>("message");

        const auto Y = QMessageBox::Yes;
        const auto N = QMessageBox::No;
        for (const QString& how : {QStringLiteral("locked"), QStringLiteral("read-only")}) {
            const QString message = how == QLatin1String("locked") ? kInUse : kReadOnly;
            QTest::addRow("%s, rename", qPrintable(how))
                << how << "c" << false << Answers{} << message;
            QTest::addRow("%s, rename of a folder", qPrintable(how))
                << how << "A2" << false << Answers{} << message;
            QTest::addRow("%s, delete an entry", qPrintable(how))
                << how << "c" << false << Answers{Y} << message;
            QTest::addRow("%s, delete an open folder", qPrintable(how))
                << how << "A" << true << Answers{Y, Y, Y} << message;
            QTest::addRow("%s, delete a closed folder, entry kept", qPrintable(how))
                << how << "B" << false << Answers{Y, N} << message;
        }
    }
    void refusedWriteLeavesTheListAsTheTableIs() {
        QFETCH(QString, table);
        QFETCH(QString, node);
        QFETCH(bool, openIt);
        QFETCH(Answers, questions);
        QFETCH(QString, message);
        AccountsTable accounts(QStringLiteral("AfA-Tabelle.dbd"));
        const bool readOnly = table == QLatin1String("read-only");
        int32_t db = accounts.handle();
        if (readOnly) {
            db = g_kalmirDll.KALMIR_OpenDB(
                accounts.path().toUtf8().constData(), open_flag::kReadOnly, open_flag::kMustExist,
                open_flag::kReserved, open_flag::kReserved, open_flag::kUnchecked,
                open_flag::kReserved, open_flag::kReserved);
            QVERIFY(db);
        }
        const auto closeReadOnly = qScopeGuard([&] {
            if (readOnly)
                g_kalmirDll.KALMIR_CloseDB(db);
        });
        TreeWindow w;
        w.tree->BindView(db, nullptr, 3);
        w.parent.deleteAnswer = 1;
        const int32_t id = idOf(accounts, node);
        w.tree->RevealItem(id);
        if (openIt)
            w.tree->ExpandItem(id, w.tree->GetItemRow(id));
        const int row = rowOf(*w.tree, id);
        clickRow(*w.tree, row);
        const QStringList stored = tableAsRead(accounts.path());
        const auto rows = controlRows(*w.tree);
        const QStringList texts = rowTexts(*w.tree);

        std::unique_ptr<LockingProcess> other;
        if (!readOnly) {
            other = std::make_unique<LockingProcess>(accounts.path());
            QVERIFY(other->locked());
        }
        Answers answers = questions;
        answers << QMessageBox::Ok;
        BoxAnswerer boxes(answers);
        if (questions.isEmpty()) {
            QTest::keyClick(w.tree, Qt::Key_Return);
            auto* editor = w.tree->findChild<CListEditCtrl*>();
            QVERIFY(editor);
            QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(editor, QStringLiteral("Neu"));
            QTest::keyClick(editor, Qt::Key_Return);
        } else {
            QTest::keyClick(w.tree, Qt::Key_Delete);
            QCOMPARE(w.parent.deletions.size(), size_t(1)); // the parent agreed
        }
        QVERIFY(!boxes.unexpected);
        QCOMPARE(boxes.boxes.size(), questions.size() + 1);
        const BoxAnswerer::Box& told = boxes.boxes.last();
        QCOMPARE(told.text, message);
        QCOMPARE(told.title, QStringLiteral("Norvalo"));
        QCOMPARE(told.icon, QMessageBox::Warning);

        // The list shows the table as it is: the same rows, texts and open folder,
        // and the node still selected.
        QVERIFY(controlRows(*w.tree) == rows);
        QCOMPARE(rowTexts(*w.tree), texts);
        QCOMPARE(w.tree->IsCollapsed(id), !openIt);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{row});
        if (other)
            other->unlock();
        QString why;
        QVERIFY2(rowsMatchLibrary(*w.tree, db, why), qPrintable(why));
        QCOMPARE(tableAsRead(accounts.path()), stored);
        QTRY_VERIFY(w.tree->findChildren<CListEditCtrl*>().isEmpty());
    }

    // Once the other program is done, the same rename goes through.
    void renameWorksAgainOnceTheLockIsGone() {
        AccountsTable accounts(QStringLiteral("AfA-Tabelle.dbd"));
        TreeWindow w;
        w.tree->BindView(accounts.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, accounts.c);
        clickRow(*w.tree, row);
        {
            LockingProcess other(accounts.path());
            QVERIFY(other.locked());
            BoxAnswerer boxes({QMessageBox::Ok});
            QTest::keyClick(w.tree, Qt::Key_Return);
            QTest::keyClicks(w.tree->findChild<CListEditCtrl*>(), QStringLiteral("Bar"));
            QTest::keyClick(w.tree->findChild<CListEditCtrl*>(), Qt::Key_Return);
            QCOMPARE(boxes.boxes.size(), 1);
            QCOMPARE(w.tree->itemText(row, 0), QStringLiteral("c"));
        }
        QTRY_VERIFY(w.tree->findChildren<CListEditCtrl*>().isEmpty());
        BoxAnswerer none({});
        QTest::keyClick(w.tree, Qt::Key_Return);
        QTest::keyClicks(w.tree->findChild<CListEditCtrl*>(), QStringLiteral("Bar"));
        QTest::keyClick(w.tree->findChild<CListEditCtrl*>(), Qt::Key_Return);
        QVERIFY(none.boxes.isEmpty());
        QCOMPARE(w.tree->itemText(row, 0), QStringLiteral("Barc"));
        QCOMPARE(nodeName(accounts.handle(), accounts.c), QStringLiteral("Barc"));
    }
};

QTEST_MAIN(TreeListRefusedTest)
#include "tst_tree_list_refused.moc"
