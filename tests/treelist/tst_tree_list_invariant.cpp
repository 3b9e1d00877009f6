// The tree list keeps one row per visible node, in display order and at the right
// level, built only from the library's answers. Random sequences of what a user does
// to the real control (box clicks, keypad keys, renames, deletions, drops) and of what
// its owner does (revealing a node, binding again) are compared after every step with
// a plain model of the tree: the control's rows, and the library's positions and open
// flags in the control's view.

#include "edit_fixture.h"
#include "tree_fixture.h"

#include "recordstore/kalmir_dll.h"

#include <QTest>
#include <random>

namespace {

// The control's rows, the library's row answers and its open flags against the model.
bool agrees(const ViewedTreeList& tree, const TestTable& table, QString& why) {
    const std::vector<ExpectedRow> expected = table.model.expectedRows();
    const std::vector<ExpectedRow> actual = controlRows(tree);
    if (actual != expected) {
        why = QStringLiteral("rows  %1\nmodel %2").arg(describe(actual), describe(expected));
        return false;
    }
    for (int row = 1; row < static_cast<int>(expected.size()); ++row) {
        const int32_t id = expected[static_cast<size_t>(row)].id;
        const int placed = libraryRow(table.handle(), tree.view(), id);
        if (placed != row) {
            why = QStringLiteral("row of %1 is %2, not %3").arg(id).arg(placed).arg(row);
            return false;
        }
    }
    for (int32_t folder : table.model.folders()) {
        const bool open = libraryOpen(table.handle(), tree.view(), folder);
        if (open != table.model.isOpen(folder)) {
            why = QStringLiteral("folder %1 is %2 in the library, %3 in the model (%4)")
                      .arg(folder)
                      .arg(open ? "open" : "closed", open ? "closed" : "open",
                           table.model.hasChildren(folder) ? "with children" : "empty");
            return false;
        }
    }
    return true;
}

// The control draws its rows, as the screen does after each step. A folder drawn open
// without children is shown closed and stored closed in the table; so in the model.
void drawRows(CTreeListCtrl& tree, TreeModel& model) {
    tree.viewport()->repaint();
    for (const ExpectedRow& row : model.expectedRows())
        if (row.id != -2 && model.isFolder(row.id) && !model.hasChildren(row.id))
            model.close(row.id);
}

void keypadOnRow(CTreeListCtrl& tree, int row, Qt::Key key) {
    clickRow(tree, row);
    keypad(tree, key);
}

// Tall enough for every row of the random tables at once, so that a drop reaches
// any row and every row is drawn.
constexpr int kWindowHeight = 1100;

} // namespace

class TreeListInvariantTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    void asteriskOpensEverythingOnce_data() {
        QTest::addColumn<bool>("folderOpen");
        QTest::addColumn<bool>("subFolderOpen");
        QTest::newRow("open folder, open sub-folder") << true << true;
        QTest::newRow("open folder, closed sub-folder") << true << false;
        QTest::newRow("closed folder, open sub-folder") << false << true;
        QTest::newRow("closed folder, closed sub-folder") << false << false;
    }

    void asteriskOpensEverythingOnce() {
        QFETCH(bool, folderOpen);
        QFETCH(bool, subFolderOpen);
        TestTable table;
        QVERIFY(table.isOpen());
        const int32_t a = table.folder(-2, "Ordner");
        const int32_t a1 = table.folder(a, "Ordner");
        table.entry(a1, "e", "x");
        const int32_t a2 = table.folder(a1, "Ordner");
        table.entry(a2, "e", "x");
        table.entry(a, "e", "x");
        table.entry(-2, "e", "x");
        auto* tree = new ViewedTreeList;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        clickBox(*tree, 1); // open a, then a1, and close them again if asked
        clickBox(*tree, 2);
        if (!subFolderOpen)
            clickBox(*tree, 2);
        if (!folderOpen)
            clickBox(*tree, 1);
        table.model.open(a);
        if (subFolderOpen)
            table.model.open(a1);
        if (!folderOpen)
            table.model.close(a);
        QString why;
        QVERIFY2(agrees(*tree, table, why), qPrintable(why));

        keypadOnRow(*tree, 1, Qt::Key_Asterisk);
        table.model.openSubtree(a);
        QVERIFY2(agrees(*tree, table, why), qPrintable(why));
    }

    void reopenedFolderShowsSubFoldersAsTheyWere() {
        TestTable table;
        QVERIFY(table.isOpen());
        const int32_t a = table.folder(-2, "Ordner");
        const int32_t a1 = table.folder(a, "Ordner");
        table.entry(a1, "e", "x");
        auto* tree = new ViewedTreeList;
        TreeWindow w(tree);
        tree->BindView(table.handle(), nullptr, 3);
        clickBox(*tree, 1);
        clickBox(*tree, 2);
        clickBox(*tree, 1); // close a; a1 stays open inside
        clickBox(*tree, 1);
        table.model.open(a);
        table.model.open(a1);
        QString why;
        QVERIFY2(agrees(*tree, table, why), qPrintable(why));
        QCOMPARE(tree->itemCount(), 4);
    }

    void randomOperationSequences_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 120; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomOperationSequences() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        TestTable table;
        QVERIFY(table.isOpen());
        std::vector<int32_t> folders{-2};
        std::vector<int32_t> ids;
        // One commit for the whole table: a commit each took most of the test's time.
        QVERIFY(g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_BEGIN_BATCH, nullptr));
        const int nodeCount = 8 + pick(30);
        for (int i = 0; i < nodeCount; ++i) {
            const int32_t parent = folders[static_cast<size_t>(pick(int(folders.size())))];
            const bool folder = pick(5) < 2;
            const int32_t id =
                folder ? table.folder(parent, "Ordner") : table.entry(parent, "e", "x");
            ids.push_back(id);
            if (folder)
                folders.push_back(id);
        }
        QVERIFY(g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_END_BATCH, nullptr));
        auto* tree = new ViewedTreeList;
        TreeWindow w(tree, kWindowHeight);
        w.parent.deleteAnswer = 1;
        tree->BindView(table.handle(), nullptr, 3);
        QString why;
        QVERIFY2(agrees(*tree, table, why), qPrintable(QStringLiteral("bind: ") + why));
        TreeModel& model = table.model;
        for (int step = 0; step < 60; ++step) {
            const int row = pick(tree->itemCount());
            const int32_t id = static_cast<int32_t>(tree->itemData(row));
            const int op = pick(100);
            QString what;
            if (op < 20) {
                what = QStringLiteral("box");
                if (model.hasChildren(id))
                    model.toggle(id);
                clickBox(*tree, row);
            } else if (op < 28) {
                what = QStringLiteral("box twice");
                clickBox(*tree, row);
                clickBox(*tree, row);
            } else if (op < 38) {
                what = QStringLiteral("plus");
                model.open(id);
                keypadOnRow(*tree, row, Qt::Key_Plus);
            } else if (op < 48) {
                what = QStringLiteral("minus");
                if (model.hasChildren(id))
                    model.close(id);
                keypadOnRow(*tree, row, Qt::Key_Minus);
            } else if (op < 60) {
                what = QStringLiteral("asterisk");
                model.openSubtree(id);
                keypadOnRow(*tree, row, Qt::Key_Asterisk);
            } else if (op < 65) {
                what = QStringLiteral("rename");
                if (row != 0) {
                    QVERIFY(renameRow(*tree, row, QStringLiteral("Neu")));
                    QCOMPARE(nodeName(table.handle(), id), QStringLiteral("Neu"));
                }
            } else if (op < 74) {
                // Always the first question's Yes, then Yes or No to the sub-folders and entries.
                const auto yesOrNo = [&pick] {
                    return pick(2) ? QMessageBox::Yes : QMessageBox::No;
                };
                const QList<QMessageBox::StandardButton> answers{QMessageBox::Yes, yesOrNo(),
                                                                 yesOrNo()};
                bool unexpectedBox = false;
                const unsigned flags = deleteRow(w, row, answers, unexpectedBox);
                QVERIFY(!unexpectedBox);
                what = QStringLiteral("delete %1").arg(flags);
                if (id == -2)
                    QCOMPARE(flags, 0u);
                else
                    model.remove(id, flags);
            } else if (op < 90) {
                const int dropRow = pick(tree->itemCount());
                const bool ctrl = pick(3) == 0;
                const int32_t target = static_cast<int32_t>(tree->itemData(dropRow));
                what = QStringLiteral("drop %1 on row %2%3")
                           .arg(id)
                           .arg(dropRow)
                           .arg(ctrl ? " ctrl" : "");
                if (dropRow != row && id != -2 && model.parentOf(id) != target) {
                    const int32_t mode = ctrl || !model.isFolder(target) ? 2 : 1;
                    const int32_t newParent =
                        mode == 1 ? target : (target == -2 ? -1 : model.parentOf(target));
                    if (newParent != -1 && !model.isWithin(newParent, id)) {
                        if (model.hasChildren(id))
                            model.close(id);
                        model.move(id, target, mode);
                    }
                }
                dragRow(*tree, row, dropRow, ctrl);
            } else if (op < 95) {
                const int32_t some = ids[static_cast<size_t>(pick(int(ids.size())))];
                what = QStringLiteral("reveal %1").arg(some);
                if (model.has(some)) {
                    for (int32_t a = model.parentOf(some);; a = model.parentOf(a)) {
                        model.open(a);
                        if (a == -2)
                            break;
                    }
                    tree->RevealItem(some);
                }
            } else {
                what = QStringLiteral("bind again");
                model.closeAll();
                tree->BindView(table.handle(), nullptr, 3);
            }
            drawRows(*tree, model);
            QVERIFY2(agrees(*tree, table, why),
                     qPrintable(QStringLiteral("step %1 (%2 on row %3): %4")
                                    .arg(step)
                                    .arg(what)
                                    .arg(row)
                                    .arg(why)));
        }
    }
};

QTEST_MAIN(TreeListInvariantTest)
#include "tst_tree_list_invariant.moc"
