// The tree list driven by real mouse and key events against small tables: after
// every operation the rows are the visible nodes, in display order, at their levels.

#include "edit_fixture.h"
#include "tree_fixture.h"

#include "recordstore/kalmir_dll.h"

#include <QScrollBar>
#include <QTest>
#include <memory>
#include <random>

namespace {

// A tree list in a shown parent window, bound to a table.
struct Window {
    // Handed to the parent by setParent in the constructor, so the parent owns and destroys it.
    RecordingParent parent;
    CTreeListCtrl* tree;

    // A control can be passed in so subclasses with overridden hooks are tested. A lower height
    // makes long tables scroll.
    explicit Window(CTreeListCtrl* control = nullptr, int height = 400) {
        parent.resize(320, height);
        tree = control ? control : new CTreeListCtrl;
        tree->setParent(&parent);
        tree->setGeometry(0, 0, 300, height);
        parent.show();
    }
};

QRect bounds(const CTreeListCtrl& tree, int row) {
    QRect rect;
    tree.itemRect(row, platform::ItemRectKind::Bounds, rect);
    return rect;
}

// The single click first selects the row, as a real double click's first press would. The double
// click then acts on the selected row at its label.
void doubleClickRow(CTreeListCtrl& tree, int row) {
    clickRow(tree, row);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, labelPoint(tree, row));
}

// The table of the editing tests (see edit_fixture.h).
using SampleTable = AccountsTable;

// Answers every hit test with false, so the control must ignore every mouse action, boxes and
// double clicks included.
class RefusingClicks : public CTreeListCtrl {
public:
    bool CanHandleClick(platform::ListHitTestInfo*) override { return false; }
};

// Refuses every opening, so a click on a box can only select.
class RefusingExpand : public CTreeListCtrl {
public:
    bool CanExpand(int32_t, int) override { return false; }
};

// Wrapped in do-while to act as one statement. QVERIFY2 returns from the slot on failure, so the
// macro only suits void test functions. The message prints both row lists through describe().
#define COMPARE_ROWS(tree, model)                                                                  \
    do {                                                                                           \
        const auto actualRows = controlRows(tree);                                                 \
        const auto expectedRows = (model).expectedRows();                                          \
        QVERIFY2(actualRows == expectedRows,                                                       \
                 qPrintable(QStringLiteral("rows  %1\nmodel %2")                                   \
                                .arg(describe(actualRows), describe(expectedRows))));              \
    } while (false)

} // namespace

class TreeListTest : public QObject {
    Q_OBJECT

private slots:
    // Every test needs the library; a failed load stops the whole case here.
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    void emptyTableShowsOnlyTheRootWithoutBox() {
        TestTable table;
        QVERIFY(table.isOpen());
        Window w;
        QVERIFY(w.tree->IsCreated());
        w.tree->BindView(table.handle(), nullptr, 3);
        // An empty table still shows the root: id -2, level 1, no box. Binding alone reports the
        // root as selected, with the control's own pointer as the sender.
        QCOMPARE(w.tree->itemCount(), 1);
        QCOMPARE(w.tree->itemText(0, 0), QStringLiteral("Konten"));
        QCOMPARE(w.tree->itemData(0), -2);
        QCOMPARE(w.tree->itemIndent(0), 1);
        QVERIFY(!w.parent.selections.empty());
        QCOMPARE(w.parent.selections.back(), -2);
        QCOMPARE(w.parent.senders.back(), reinterpret_cast<platform::LPARAM>(w.tree));
        QVERIFY(!w.tree->HasChildren(-2));
        // A click where a box would be neither opens anything nor is swallowed.
        clickBox(*w.tree, 0);
        QCOMPARE(w.tree->itemCount(), 1);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{0});
    }

    void bindingShowsTheTopLevelUnderAnOpenRoot() {
        SampleTable table;
        Window w;
        // Cleared before binding so only binding's messages are checked. There may be several, but
        // each must name the root.
        w.parent.selections.clear();
        w.tree->BindView(table.handle(), nullptr, 3);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{0});
        QCOMPARE(w.tree->itemState(0, platform::kStateFocused), platform::kStateFocused);
        QVERIFY(!w.parent.selections.empty());
        for (int32_t id : w.parent.selections)
            QCOMPARE(id, -2);
    }

    void rowTextIsTheNameOrTheDataField_data() {
        QTest::addColumn<bool>("showDataField");
        QTest::addColumn<QString>("folderText");
        QTest::addColumn<QString>("entryText");
        QTest::newRow("names") << false << "B"
                               << "c";
        // With the data field shown, entries display data field 1 while folders keep their names.
        QTest::newRow("data field 1 for entries") << true << "B"
                                                  << "Eintrag c";
    }
    void rowTextIsTheNameOrTheDataField() {
        QFETCH(bool, showDataField);
        QFETCH(QString, folderText);
        QFETCH(QString, entryText);
        SampleTable table;
        Window w;
        // Both settings are made before binding, so the rows are built with them.
        w.tree->m_bShowDataField = showDataField;
        w.tree->m_nDataField = 1;
        w.tree->BindView(table.handle(), nullptr, 3);
        QCOMPARE(w.tree->itemText(rowOf(*w.tree, table.B), 0), folderText);
        QCOMPARE(w.tree->itemText(rowOf(*w.tree, table.c), 0), entryText);
    }

    void boxClickOpensAndClosesWithoutChangingTheSelection() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // c is selected first. Opening A inserts rows above c, so its row is looked up by id again
        // after each toggle.
        clickRow(*w.tree, rowOf(*w.tree, table.c));
        const int32_t selected = table.c;
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        table.model.open(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{rowOf(*w.tree, selected)});
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        table.model.close(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{rowOf(*w.tree, selected)});
    }

    void reopeningKeepsTheSubFoldersAsTheyWere() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // A, A2 and A21 are opened in turn, then A is closed. A2 and A21 stay open in the control,
        // so reopening A must show them open, as the model (A2 and A21 open while A is closed)
        // predicts.
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        clickBox(*w.tree, rowOf(*w.tree, table.A2));
        clickBox(*w.tree, rowOf(*w.tree, table.A21));
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        table.model.open(table.A2);
        table.model.open(table.A21);
        COMPARE_ROWS(*w.tree, table.model);
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        table.model.open(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        QVERIFY(!w.tree->IsCollapsed(table.A21));
    }

    void doubleClickTogglesTheSelectedFolder() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Each double click's first click selects B, and the double click toggles it open, then
        // closed.
        doubleClickRow(*w.tree, rowOf(*w.tree, table.B));
        table.model.open(table.B);
        COMPARE_ROWS(*w.tree, table.model);
        doubleClickRow(*w.tree, rowOf(*w.tree, table.B));
        table.model.close(table.B);
        COMPARE_ROWS(*w.tree, table.model);
        // An entry does nothing.
        doubleClickRow(*w.tree, rowOf(*w.tree, table.c));
        COMPARE_ROWS(*w.tree, table.model);
    }

    void doubleClickOnTheBoxTogglesTwice() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, table.B);
        const QPoint box = boxCentre(*w.tree, row);
        QTest::mouseClick(w.tree->viewport(), Qt::LeftButton, {}, box);
        QTest::mouseDClick(w.tree->viewport(), Qt::LeftButton, {}, box);
        // The model is never changed, so the rows must equal those right after binding.
        COMPARE_ROWS(*w.tree, table.model); // opened by the press, closed by the double click
    }

    void keypadPlusMinusAndAsterisk() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        clickRow(*w.tree, rowOf(*w.tree, table.A));
        // keypad() sends the key with the keypad modifier; row A was selected first, since the
        // keys act on the selected row.
        keypad(*w.tree, Qt::Key_Plus);
        table.model.open(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        keypad(*w.tree, Qt::Key_Minus);
        table.model.close(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        keypad(*w.tree, Qt::Key_Asterisk);
        table.model.openSubtree(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        // The main keyboard's minus and plus do what the keypad's do: screen
        // readers keep the keypad's for themselves.
        QTest::keyClick(w.tree, Qt::Key_Minus);
        table.model.close(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        QTest::keyClick(w.tree, Qt::Key_Plus);
        table.model.open(table.A);
        COMPARE_ROWS(*w.tree, table.model);
    }

    void asteriskOpensEveryFolderBelow_data() {
        // A2's box is clicked only while A is open, as it has no row otherwise. A is closed again
        // when openAFirst is false. In every start, the asterisk must open A, A2 and A21 and leave
        // B closed.
        QTest::addColumn<bool>("openA2First");
        QTest::addColumn<bool>("openAFirst");
        QTest::newRow("all closed") << false << false;
        QTest::newRow("node open, sub-folder closed") << false << true;
        QTest::newRow("node closed, sub-folder open") << true << false;
        QTest::newRow("both open") << true << true;
    }
    void asteriskOpensEveryFolderBelow() {
        QFETCH(bool, openA2First);
        QFETCH(bool, openAFirst);
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        if (openA2First)
            clickBox(*w.tree, rowOf(*w.tree, table.A2));
        if (!openAFirst)
            clickBox(*w.tree, rowOf(*w.tree, table.A));
        clickRow(*w.tree, rowOf(*w.tree, table.A));
        keypad(*w.tree, Qt::Key_Asterisk);
        table.model.openSubtree(table.A);
        COMPARE_ROWS(*w.tree, table.model);
        QVERIFY(!w.tree->IsCollapsed(table.A21));
        QVERIFY(w.tree->IsCollapsed(table.B));
    }

    void asteriskOnTheRootOpensTheWholeTree() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Binding leaves the root selected, so the asterisk opens every folder of the table.
        keypad(*w.tree, Qt::Key_Asterisk); // row 0 is selected after binding
        table.model.openSubtree(-2);
        COMPARE_ROWS(*w.tree, table.model);
    }

    void asteriskOnANodeWithoutChildrenBringsRowZeroIntoView() {
        TestTable table;
        // Sixty rows in a 120-pixel window force scrolling. Selecting the last row scrolls it into
        // view, so topIndex is above 0 before the asterisk.
        for (int i = 0; i < 60; ++i)
            table.entry(-2, "e", "x");
        Window w(nullptr, 120);
        w.tree->BindView(table.handle(), nullptr, 3);
        const int last = w.tree->itemCount() - 1;
        clickRow(*w.tree, last);
        QVERIFY(w.tree->topIndex() > 0);
        keypad(*w.tree, Qt::Key_Asterisk);
        // The entry has no children, so the rows stay the same, but the view still returns to row
        // 0.
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(w.tree->topIndex(), 0);
    }

    void closingScrollsRowZeroIntoViewExceptByKeypadMinus_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("scrollsToTop");
        QTest::newRow("box") << "box" << true;
        QTest::newRow("double click") << "double click" << true;
        QTest::newRow("keypad minus") << "keypad minus" << false;
    }
    void closingScrollsRowZeroIntoViewExceptByKeypadMinus() {
        QFETCH(QString, how);
        QFETCH(bool, scrollsToTop);
        TestTable table;
        // Layout: ten entries, folder F with forty entries, then "after". In a 150-pixel window
        // with F open, scrolling to row - 1 puts F near the top, so topIndex is above 0 before
        // closing.
        for (int i = 0; i < 10; ++i)
            table.entry(-2, "e", "x");
        const int32_t folder = table.folder(-2, "F");
        for (int i = 0; i < 40; ++i)
            table.entry(folder, "f", "x");
        table.entry(-2, "after", "x");
        Window w(nullptr, 150);
        w.tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, folder);
        clickBox(*w.tree, row);
        table.model.open(folder);
        w.tree->verticalScrollBar()->setValue(row - 1);
        const int top = w.tree->topIndex();
        QVERIFY(top > 0);
        if (how == QLatin1String("box")) {
            clickBox(*w.tree, row);
        } else if (how == QLatin1String("double click")) {
            doubleClickRow(*w.tree, row);
        } else {
            clickRow(*w.tree, row);
            keypad(*w.tree, Qt::Key_Minus);
        }
        // Every way of closing gives the same rows. Only the keypad minus keeps the scroll
        // position; the box and the double click reset it to 0.
        table.model.close(folder);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(w.tree->topIndex(), scrollsToTop ? 0 : top);
    }

    void clickBelowTheLastRowChangesNothing() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, table.c);
        clickRow(*w.tree, row);
        w.parent.selections.clear();
        const QRect last = bounds(*w.tree, w.tree->itemCount() - 1);
        // A point 20 pixels below the last row hits no row: selection, focus and messages must all
        // stay as they were.
        QTest::mouseClick(w.tree->viewport(), Qt::LeftButton, {},
                          QPoint(last.left() + 60, last.bottom() + 20));
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{row});
        QCOMPARE(w.tree->itemState(row, platform::kStateFocused), platform::kStateFocused);
        QVERIFY(w.parent.selections.empty());
    }

    void refusingCanHandleClickBlocksEveryClick() {
        SampleTable table;
        Window w(new RefusingClicks);
        w.tree->BindView(table.handle(), nullptr, 3);
        w.parent.selections.clear();
        // Rows are compared with the state after binding rather than with the model, since nothing
        // may change at all.
        const auto before = controlRows(*w.tree);
        clickBox(*w.tree, rowOf(*w.tree, table.A));
        clickRow(*w.tree, rowOf(*w.tree, table.B));
        QTest::mouseDClick(w.tree->viewport(), Qt::LeftButton, {},
                           labelPoint(*w.tree, rowOf(*w.tree, table.B)));
        QTest::mouseDClick(w.tree->viewport(), Qt::LeftButton, {}, boxCentre(*w.tree, 0));
        QVERIFY(controlRows(*w.tree) == before);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{0});
        // The root keeps the selection it got at binding, and no selection message is sent.
        QVERIFY(w.parent.selections.empty());
    }

    void refusedOpeningLetsTheClickSelect() {
        SampleTable table;
        Window w(new RefusingExpand);
        w.tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, table.A);
        // The refused opening turns the box click into a selection of row A, with rows unchanged.
        clickBox(*w.tree, row);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(selectedRows(*w.tree), std::vector<int>{row});
    }

    void everySelectionChangeIsReported() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        w.parent.selections.clear();
        clickRow(*w.tree, rowOf(*w.tree, table.c)); // from the root row
        QCOMPARE(w.parent.selections, std::vector<int32_t>{table.c});
        // Row numbers stay valid from here on because no folder is opened in this test.
        const int row = rowOf(*w.tree, table.c);
        // A click or a key moving the selection reports the new row once, never the
        // row it leaves: from the root row, from a folder, from an entry.
        w.parent.selections.clear();
        clickRow(*w.tree, rowOf(*w.tree, table.B));
        QCOMPARE(w.parent.selections, std::vector<int32_t>{table.B});
        w.parent.selections.clear();
        clickRow(*w.tree, row);
        QCOMPARE(w.parent.selections, std::vector<int32_t>{table.c});
        w.parent.selections.clear();
        QTest::keyClick(w.tree, Qt::Key_Down);
        // D is the row after c, so Down reports D and Up reports c again.
        QCOMPARE(w.parent.selections, std::vector<int32_t>{table.D});
        w.parent.selections.clear();
        QTest::keyClick(w.tree, Qt::Key_Up);
        QCOMPARE(w.parent.selections, std::vector<int32_t>{table.c});
        // Clicking the selected row again changes nothing and says nothing.
        w.parent.selections.clear();
        clickRow(*w.tree, row);
        QVERIFY(w.parent.selections.empty());
        // Ctrl+click on the only selected row deselects it.
        w.parent.selections.clear();
        clickRow(*w.tree, row, Qt::ControlModifier);
        QVERIFY(selectedRows(*w.tree).empty());
        QVERIFY(!w.parent.selections.empty());
        // With nothing selected, the report carries -1.
        QCOMPARE(w.parent.selections.back(), -1);
        // Several rows: the first selected one is reported.
        clickRow(*w.tree, row, Qt::ControlModifier);
        clickRow(*w.tree, rowOf(*w.tree, table.B), Qt::ControlModifier);
        // c and B are both selected. B's row comes before c's, so B is the first selected row and
        // the one reported.
        QCOMPARE(w.parent.selections.back(), table.B);
        QCOMPARE(selectedRows(*w.tree).size(), size_t(2));
    }

    void flatModeShowsEveryNodeAtLevelTwoWithoutBoxes() {
        SampleTable table;
        Window w;
        // The second argument 2 gives the flat list: every node at level 2 under the root at level
        // 1.
        w.tree->BindView(table.handle(), nullptr, 2);
        QVERIFY(w.tree->itemCount() > 1);
        QCOMPARE(w.tree->itemIndent(0), 1);
        for (int row = 1; row < w.tree->itemCount(); ++row) {
            const int32_t id = static_cast<int32_t>(w.tree->itemData(row));
            QCOMPARE(w.tree->itemIndent(row), 2);
            QCOMPARE(w.tree->GetItemLevel(id), 2);
            QVERIFY(!w.tree->HasChildren(id));
            QVERIFY(w.tree->IsCollapsed(id));
        }
        const auto before = controlRows(*w.tree);
        // None of these may open anything, since no row has children in this mode.
        clickBox(*w.tree, 1);
        doubleClickRow(*w.tree, 1);
        keypad(*w.tree, Qt::Key_Asterisk);
        QVERIFY(controlRows(*w.tree) == before);
    }

    void revealItemOpensTheAncestors() {
        SampleTable table;
        Window w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Revealing a211 opens A, A2 and A21 and returns the row a211 ends up on.
        const int row = w.tree->RevealItem(table.a211);
        table.model.open(table.A);
        table.model.open(table.A2);
        table.model.open(table.A21);
        COMPARE_ROWS(*w.tree, table.model);
        QCOMPARE(row, rowOf(*w.tree, table.a211));
    }

    void withoutTheLibraryOnlyTheRootShows() {
        SampleTable table;
        Window w;
        // The flag is restored before any check, so a failing comparison cannot leave the library
        // marked unloaded for later tests.
        g_kalmirDll.m_bLoaded = 0;
        w.tree->BindView(table.handle(), nullptr, 3);
        g_kalmirDll.m_bLoaded = 1;
        QCOMPARE(w.tree->itemCount(), 1);
        QCOMPARE(w.parent.selections.back(), -2);
    }

    void randomOperationsKeepOneRowPerVisibleNode_data() {
        QTest::addColumn<unsigned>("seed");
        // Fixed seeds make each random run repeatable: a failure reproduces with the same seed.
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomOperationsKeepOneRowPerVisibleNode() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            // Returns 0 to n - 1; n must be positive, which holds because the root row always
            // exists.
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        TestTable table;
        std::vector<int32_t> folders{-2};
        // Forty nodes, each under a folder chosen among those made so far (the root first). About
        // one in three is a folder, and some folders stay empty.
        for (int i = 0; i < 40; ++i) {
            const int32_t parent = folders[static_cast<size_t>(pick(int(folders.size())))];
            if (pick(3) == 0)
                folders.push_back(table.folder(parent, "F"));
            else
                table.entry(parent, "e", "x");
        }
        Window w(nullptr, 300);
        w.tree->BindView(table.handle(), nullptr, 3);
        for (int step = 0; step < 60; ++step) {
            // Any current row can be picked, the root included.
            const int row = pick(w.tree->itemCount());
            const int32_t id = static_cast<int32_t>(w.tree->itemData(row));
            const int op = pick(5);
            QString what;
            if (op == 0) {
                what = QStringLiteral("box");
                clickBox(*w.tree, row);
                // The box and the double click toggle only nodes the model knows to have children.
                // On entries and empty folders the model is left unchanged.
                if (table.model.hasChildren(id))
                    table.model.toggle(id);
            } else if (op == 1) {
                what = QStringLiteral("double click");
                doubleClickRow(*w.tree, row);
                if (table.model.hasChildren(id))
                    table.model.toggle(id);
            } else if (op == 2) {
                what = QStringLiteral("plus");
                clickRow(*w.tree, row);
                keypad(*w.tree, Qt::Key_Plus);
                // The model receives the same open, close or subtree request as the control,
                // whatever kind of node was picked.
                table.model.open(id);
            } else if (op == 3) {
                what = QStringLiteral("minus");
                clickRow(*w.tree, row);
                keypad(*w.tree, Qt::Key_Minus);
                table.model.close(id);
            } else {
                what = QStringLiteral("asterisk");
                clickRow(*w.tree, row);
                keypad(*w.tree, Qt::Key_Asterisk);
                table.model.openSubtree(id);
            }
            const auto actualRows = controlRows(*w.tree);
            const auto expectedRows = table.model.expectedRows();
            // The message names the step, the operation and the node id, so a failure can be
            // traced within its seed's run.
            QVERIFY2(actualRows == expectedRows,
                     qPrintable(QStringLiteral("step %1: %2 on %3\nrows  %4\nmodel %5")
                                    .arg(step)
                                    .arg(what)
                                    .arg(id)
                                    .arg(describe(actualRows), describe(expectedRows))));
            // GetItemRow must also find each node on the row the model expects. Row 0, the root,
            // is skipped.
            for (int r = 1; r < static_cast<int>(expectedRows.size()); ++r)
                QCOMPARE(w.tree->GetItemRow(expectedRows[static_cast<size_t>(r)].id), r);
        }
    }
};

QTEST_MAIN(TreeListTest)
#include "tst_tree_list.moc"
