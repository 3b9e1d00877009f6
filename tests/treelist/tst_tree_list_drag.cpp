// Moving nodes of the tree list by dragging rows with the mouse: where a drop puts
// the node, drops that change nothing, the drag picture and the drop highlight,
// cancelling, and scrolling and opening while the cursor rests.

#include "edit_fixture.h"

#include "platform/drag_image.h"
#include "platform/translucent_windows.h"
#include "recordstore/kalmir_dll.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <limits>

namespace {

// Presses on the row's text and moves far enough to start dragging it.
void startDrag(CTreeListCtrl& tree, int row) {
    // Moving 20 px along the same y keeps the cursor on the source row, so the drag begins without
    // another row under the cursor.
    const QPoint point = labelPoint(tree, row);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, point);
    QTest::mouseMove(tree.viewport(), point + QPoint(20, 0));
}

// The cursor moves to the drop point before the release, so the row there is already the hover
// target when the button comes up; the modifiers ride only on the release, so a Ctrl drop relies
// on the tree reading them at that moment.
void dropAt(CTreeListCtrl& tree, QPoint point, Qt::KeyboardModifiers modifiers = {}) {
    QTest::mouseMove(tree.viewport(), point);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, modifiers, point);
}

// Every node with its parent and place among its siblings, as the library has them.
std::vector<int32_t> childrenOf(int32_t db, int32_t id) {
    // count and list start empty, so a call that returns a negative result leaves nothing to copy;
    // the list is handed back to the library on both paths.
    int32_t count = 0;
    int32_t* list = nullptr;
    std::vector<int32_t> children;
    if (g_kalmirDll.KALMIR_GetCategoryChildList(db, id, 0, 0, 0, 0, &count, &list, 3, nullptr, 0) >=
        0)
        children.assign(list, list + count);
    g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    return children;
}

// Builds the nesting as text, depth first, from the top id -2: a node with children prints as
// "A1(a11 a12)", while an entry and an empty folder both print as a bare name (D shows as "D").
// The data rows compare against this string, so sibling order matters.
QString treeShape(int32_t db, int32_t id = -2) {
    QStringList parts;
    for (int32_t child : childrenOf(db, id)) {
        const QString below = treeShape(db, child);
        parts << (below.isEmpty() ? nodeName(db, child)
                                  : QStringLiteral("%1(%2)").arg(nodeName(db, child), below));
    }
    return parts.join(QLatin1Char(' '));
}

// The drag tests expect 1 while hovering and 0 after any drop or cancel, so at most one row may
// carry the drop highlight at a time.
int highlightedRows(const CTreeListCtrl& tree) {
    int count = 0;
    for (int row = 0; row < tree.itemCount(); ++row)
        if (tree.itemState(row, platform::kStateDropHilited))
            ++count;
    return count;
}

// This has to be a macro because QVERIFY2 returns from the enclosing test function on failure; the
// do/while(false) makes it act as one statement after an if.
#define VERIFY_ROWS(tree, db)                                                                      \
    do {                                                                                           \
        QString why;                                                                               \
        QVERIFY2(rowsMatchLibrary(tree, db, why), qPrintable(why));                                \
    } while (false)

} // namespace

class TreeListDragTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test function, and all of them use the loaded library.
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    // Each row gives the dragged node, the node dropped on, whether Ctrl is held, the folders
    // opened first and the expected shape afterwards. The start order is A B c D: dropping into a
    // folder appends the node last (B(b1 c)), dropping onto an entry or Ctrl onto a folder puts it
    // right after the target, and dropping on the root row appends it at the end of the top level.
    void dropMovesTheNode_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QString>("shape");
        QTest::newRow("into a closed folder")
            << "c"
            << "B" << false << QStringList{} << "A(A1(a11 a12) A2(A21(a211)) a3) B(b1 c) D";
        QTest::newRow("into an open folder")
            << "c"
            << "B" << false << QStringList{"B"} << "A(A1(a11 a12) A2(A21(a211)) a3) B(b1 c) D";
        QTest::newRow("onto an entry: beside it")
            << "B"
            << "c" << false << QStringList{} << "A(A1(a11 a12) A2(A21(a211)) a3) c B(b1) D";
        QTest::newRow("onto an entry in a folder")
            << "c"
            << "a3" << false << QStringList{"A"} << "A(A1(a11 a12) A2(A21(a211)) a3 c) B(b1) D";
        QTest::newRow("Ctrl onto a folder: beside it")
            << "c"
            << "A" << true << QStringList{} << "A(A1(a11 a12) A2(A21(a211)) a3) c B(b1) D";
        // A1 is open when it is dragged; dropMovesTheNode then checks that the moved node is
        // collapsed.
        QTest::newRow("open folder arrives closed") << "A1"
                                                    << "B" << false << QStringList{"A", "A1", "B"}
                                                    << "A(A2(A21(a211)) a3) B(b1 A1(a11 a12)) c D";
        QTest::newRow("up into the root row")
            << "a3"
            << "root" << false << QStringList{"A"} << "A(A1(a11 a12) A2(A21(a211))) B(b1) c D a3";
    }
    // The drop row is measured before the drag starts, and the selection check afterwards uses
    // that same row number even where a different node now stands there.
    void dropMovesTheNode() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, open);
        QFETCH(QString, shape);
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // rowOf is looked up again for each name, because opening an earlier folder shifts the
        // rows below it.
        for (const QString& name : open)
            w.tree->ExpandItem(idOf(table, name), rowOf(*w.tree, idOf(table, name)));
        const int32_t src = idOf(table, source);
        const int dropRow = rowOf(*w.tree, idOf(table, target));
        startDrag(*w.tree, rowOf(*w.tree, src));
        // The drag picture exists from the start of the drag and must be gone once the drop is
        // done.
        QVERIFY(platform::dragImageWindow());
        dropAt(*w.tree, labelPoint(*w.tree, dropRow), ctrl ? Qt::ControlModifier : Qt::NoModifier);

        QCOMPARE(treeShape(table.handle()), shape);
        VERIFY_ROWS(*w.tree, table.handle());
        QVERIFY(w.tree->IsCollapsed(src));
        QVERIFY(!platform::dragImageWindow());
        QCOMPARE(highlightedRows(*w.tree), 0);
        // The row where the drop happened is selected, whichever node stands there now.
        QVERIFY(w.tree->itemState(dropRow, platform::kStateSelected));
        QVERIFY(w.tree->itemState(dropRow, platform::kStateFocused));
    }

    // An empty target means a point below the last row. Dropping a folder into its own descendant,
    // Ctrl beside the root and dragging the root itself must all leave both the table and the rows
    // unchanged.
    void dropsThatChangeNothing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target"); // "" for below the last row
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("own row") << "B"
                                 << "B" << false;
        QTest::newRow("below the last row") << "c"
                                            << "" << false;
        QTest::newRow("current parent") << "a3"
                                        << "A" << false;
        QTest::newRow("into its own sub-folder") << "A"
                                                 << "A2" << false;
        QTest::newRow("beside the root") << "c"
                                         << "root" << true;
        QTest::newRow("the root row") << "root"
                                      << "B" << false;
    }
    void dropsThatChangeNothing() {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(bool, ctrl);
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // A is opened so that a3 and A2 have rows to use as source and target.
        w.tree->ExpandItem(table.A, rowOf(*w.tree, table.A));
        const QString shape = treeShape(table.handle());
        // A snapshot of the rows is taken so that any rebuild or reorder after the rejected drop
        // shows up, not just a change in the library.
        const auto rows = controlRows(*w.tree);
        startDrag(*w.tree, rowOf(*w.tree, idOf(table, source)));
        // Pressing on the root row never starts a drag, so no picture appears for it.
        QCOMPARE(platform::dragImageWindow() != nullptr, source != QLatin1String("root"));
        QPoint point;
        if (target.isEmpty()) {
            QRect last;
            // The drop point is 30 px below the bottom of the last row's label, where there is no
            // row.
            w.tree->itemRect(w.tree->itemCount() - 1, platform::ItemRectKind::Label, last);
            point = QPoint(last.left() + 4, last.bottom() + 30);
        } else {
            point = labelPoint(*w.tree, rowOf(*w.tree, idOf(table, target)));
        }
        dropAt(*w.tree, point, ctrl ? Qt::ControlModifier : Qt::NoModifier);
        QCOMPARE(treeShape(table.handle()), shape);
        QVERIFY(controlRows(*w.tree) == rows);
        QCOMPARE(highlightedRows(*w.tree), 0);
        QVERIFY(!platform::dragImageWindow());
    }

    // The picture is as wide as column 0 and as high as one row, and its top-left corner sits at
    // the cursor's screen position.
    void pictureFollowsTheCursorAndTheRowBelowIsHighlighted() {
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        const int row = rowOf(*w.tree, table.c);
        startDrag(*w.tree, row);
        QWidget* picture = platform::dragImageWindow();
        QVERIFY(picture);
        QVERIFY(picture->isVisible());
        QRect bounds;
        w.tree->itemRect(row, platform::ItemRectKind::Bounds, bounds);
        // Compared before the first move, while the picture still stands for the dragged row c.
        QCOMPARE(picture->size(), QSize(w.tree->listColumnWidth(0), bounds.height()));

        const QPoint overB = labelPoint(*w.tree, rowOf(*w.tree, table.B));
        QTest::mouseMove(w.tree->viewport(), overB);
        QCOMPARE(picture->pos(), w.tree->viewport()->mapToGlobal(overB));
        QVERIFY(w.tree->itemState(rowOf(*w.tree, table.B), platform::kStateDropHilited));
        QCOMPARE(highlightedRows(*w.tree), 1);

        const QPoint overD = labelPoint(*w.tree, rowOf(*w.tree, table.D));
        QTest::mouseMove(w.tree->viewport(), overD);
        QCOMPARE(picture->pos(), w.tree->viewport()->mapToGlobal(overD));
        QVERIFY(w.tree->itemState(rowOf(*w.tree, table.D), platform::kStateDropHilited));
        QCOMPARE(highlightedRows(*w.tree), 1);
        dropAt(*w.tree, overD);
        QCOMPARE(highlightedRows(*w.tree), 0);
    }

    // Three ways to end a drag without dropping: the Escape key, the mouse grab taken away from
    // outside, and a move in which the left button is no longer down.
    void cancelling_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("capture lost") << "capture lost";
        QTest::newRow("right button alone") << "right button alone";
    }
    void cancelling() {
        QFETCH(QString, how);
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        const QString shape = treeShape(table.handle());
        const QPoint overB = labelPoint(*w.tree, rowOf(*w.tree, table.B));
        startDrag(*w.tree, rowOf(*w.tree, table.c));
        QTest::mouseMove(w.tree->viewport(), overB);
        QCOMPARE(highlightedRows(*w.tree), 1);
        if (how == QLatin1String("Escape")) {
            QTest::keyClick(w.tree, Qt::Key_Escape);
        } else if (how == QLatin1String("capture lost")) {
            // The grab is released from outside the tree, and the next move is the first event the
            // tree sees without it.
            w.tree->viewport()->releaseMouse();
            QTest::mouseMove(w.tree->viewport(), overB + QPoint(2, 0));
        } else {
            // In the move event button is NoButton and buttons holds only RightButton, so the left
            // button no longer counts as held.
            QMouseEvent move(QEvent::MouseMove, overB + QPoint(2, 0),
                             w.tree->viewport()->mapToGlobal(overB + QPoint(2, 0)), Qt::NoButton,
                             Qt::RightButton, Qt::NoModifier);
            QApplication::sendEvent(w.tree->viewport(), &move);
        }
        QVERIFY(!platform::dragImageWindow());
        QCOMPARE(highlightedRows(*w.tree), 0);
        // After the cancel the release at B must not move c, which the unchanged shape confirms.
        QVERIFY(QWidget::mouseGrabber() != w.tree->viewport());
        dropAt(*w.tree, overB);
        QCOMPARE(treeShape(table.handle()), shape);
        VERIFY_ROWS(*w.tree, table.handle());
    }

    void readOnlyNeverDrags() {
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        // Read-only is set after BindView, so the check happens when the press or move arrives,
        // not when the view is bound.
        w.tree->m_bReadOnly = true;
        const QString shape = treeShape(table.handle());
        startDrag(*w.tree, rowOf(*w.tree, table.c));
        QVERIFY(!platform::dragImageWindow());
        dropAt(*w.tree, labelPoint(*w.tree, rowOf(*w.tree, table.B)));
        QCOMPARE(treeShape(table.handle()), shape);
        QCOMPARE(highlightedRows(*w.tree), 0);
    }

    // First c rests on D, an empty folder, for 400 ms, longer than the resting delay, with no row
    // change; then it rests on the closed folder B, which must open.
    void restingOnAClosedFolderOpensIt() {
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        startDrag(*w.tree, rowOf(*w.tree, table.c));
        // An empty folder does not react.
        QTest::mouseMove(w.tree->viewport(), labelPoint(*w.tree, rowOf(*w.tree, table.D)));
        const auto rows = controlRows(*w.tree);
        QTest::qWait(400);
        QVERIFY(controlRows(*w.tree) == rows);

        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(w.tree->viewport(), labelPoint(*w.tree, rowOf(*w.tree, table.B)));
        QTest::qWait(100);
        if (clock.elapsed() < 250)                 // a busy machine may have slept past the timer
            QVERIFY(w.tree->IsCollapsed(table.B)); // not before its time
        // Waiting up to 2000 ms allows for slow timers; only the opening itself is required here.
        QTRY_VERIFY_WITH_TIMEOUT(!w.tree->IsCollapsed(table.B), 2000);
        VERIFY_ROWS(*w.tree, table.handle());
        QVERIFY(platform::dragImageWindow()->isVisible());
        // The dragged row moved down by the opened folder's rows; it is still c that moves.
        dropAt(*w.tree, labelPoint(*w.tree, rowOf(*w.tree, table.D)), Qt::ControlModifier);
        QCOMPARE(treeShape(table.handle()),
                 QStringLiteral("A(A1(a11 a12) A2(A21(a211)) a3) B(b1) D c"));
        VERIFY_ROWS(*w.tree, table.handle());
    }

    // Opening a folder under the resting cursor and scrolling in a band come 300 ms
    // after the last mouse move, never sooner. The time is taken when the rows or
    // the scroll position change, not when the test looks; a busy machine can only
    // make it later.
    void restingNeverActsBefore300Ms_data() {
        QTest::addColumn<bool>("band");
        QTest::newRow("opening a folder") << false;
        QTest::newRow("scrolling in the top band") << true;
    }
    // In each of 25 rounds the first reaction after the cursor comes to rest is timed, and the
    // smallest time must reach 300 ms. Thirty extra entries, added inside one batch, make the list
    // long enough to scroll.
    void restingNeverActsBefore300Ms() {
        QFETCH(bool, band);
        constexpr int kRounds = 25;
        TestTable table;
        const int32_t folder = table.folder(-2, "F");
        table.entry(folder, "f", "x");
        const int32_t dragged = table.entry(-2, "e", "x");
        g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_BEGIN_BATCH, nullptr);
        for (int i = 0; i < 30; ++i)
            table.entry(-2, "e", "x");
        g_kalmirDll.KALMIR_ExecAction(table.handle(), KALMIR_ACTION_END_BATCH, nullptr);
        TreeWindow w(nullptr, 200);
        w.tree->BindView(table.handle(), nullptr, 3);
        QTest::qWait(0); // let the scroll bars settle before measuring the bands
        QScrollBar* scroll = w.tree->verticalScrollBar();
        QElapsedTimer clock;
        qint64 acted = -1;
        // Only the first reaction in a round counts, since acted is set only while it is still
        // negative.
        auto record = [&] {
            if (acted < 0)
                acted = clock.elapsed();
        };
        // Opening the folder is seen as rows being inserted, and scrolling as a new scroll bar
        // value.
        connect(w.tree->model(), &QAbstractItemModel::rowsInserted, this, record);
        connect(scroll, &QScrollBar::valueChanged, this, record);
        startDrag(*w.tree, rowOf(*w.tree, dragged));

        qint64 earliest = std::numeric_limits<qint64>::max();
        for (int round = 0; round < kRounds; ++round) {
            QPoint rest;
            if (band) {
                // Starting at value 5 leaves room to scroll up. This setValue itself emits
                // valueChanged, but acted is reset afterwards, so it does not count.
                scroll->setValue(5);
                rest = QPoint(labelPoint(*w.tree, w.tree->topIndex()).x(), 3);
            } else {
                // The folder is closed again each round so that it can open once more; closing
                // removes rows, which is not connected.
                w.tree->CollapseItem(folder);
                rest = labelPoint(*w.tree, rowOf(*w.tree, folder));
            }
            // Away from the band and the folder first: that stops the timer.
            QTest::mouseMove(w.tree->viewport(),
                             QPoint(rest.x(), w.tree->viewport()->height() / 2));
            // The reset and the clock start come after the move away, so the time runs only from
            // the move onto the resting point.
            acted = -1;
            clock.start();
            QTest::mouseMove(w.tree->viewport(), rest);
            QTRY_VERIFY_WITH_TIMEOUT(acted >= 0, 3000);
            earliest = std::min(earliest, acted);
        }
        // Taking the minimum over all rounds means a single early reaction fails the test, while
        // late ones cannot hide it.
        QVERIFY2(earliest >= 300, qPrintable(QStringLiteral("acted after %1 ms").arg(earliest)));
        QTest::mouseRelease(w.tree->viewport(), Qt::LeftButton);
    }

    // The offscreen screen blends no windows, like an X display without a
    // compositing manager: the picture is drawn opaque there, never black.
    void dragPictureIsOpaqueWhereTheScreenCannotBlend() {
        // This is a precondition: on a screen that reports translucent windows the test does not
        // apply.
        QVERIFY(!platform::translucentWindowsShown());
        AccountsTable table;
        TreeWindow w;
        w.tree->BindView(table.handle(), nullptr, 3);
        startDrag(*w.tree, rowOf(*w.tree, table.c));
        QWidget* picture = platform::dragImageWindow();
        QVERIFY(picture);
        QVERIFY(!picture->testAttribute(Qt::WA_TranslucentBackground));
        QCOMPARE(picture->windowOpacity(), 1.0);
        const QImage shot = picture->grab().toImage();
        QVERIFY(!shot.isNull());
        // Past the row's text the picture shows the window colour, fully opaque.
        const QColor base = w.tree->palette().color(QPalette::Active, QPalette::Base);
        // A pixel two columns from the right edge, at mid height, lies past the row text, where
        // only the window colour shows.
        const QColor corner = shot.pixelColor(shot.width() - 2, shot.height() / 2);
        QCOMPARE(corner.alpha(), 255);
        QCOMPARE(corner.rgb(), base.rgb());
        // Dropping c on its own row ends the drag without changing anything.
        dropAt(*w.tree, labelPoint(*w.tree, rowOf(*w.tree, table.c)));
    }

    void restingInABandScrollsUntilTheEnd_data() {
        QTest::addColumn<bool>("top");
        QTest::newRow("top band") << true;
        QTest::newRow("bottom band") << false;
    }
    // The view starts three lines from the chosen end and the drag begins on the row under the top
    // one. At one line per 300 ms, three lines take about 900 ms, well inside the 3000 ms wait.
    void restingInABandScrollsUntilTheEnd() {
        QFETCH(bool, top);
        TestTable table;
        for (int i = 0; i < 14; ++i)
            table.entry(-2, "e", "x");
        TreeWindow w(nullptr, 150);
        w.tree->BindView(table.handle(), nullptr, 3);
        QTest::qWait(0); // let the scroll bars settle before measuring the bands
        QScrollBar* scroll = w.tree->verticalScrollBar();
        // At least 4 is needed because the start position is three lines away from an end.
        QVERIFY(scroll->maximum() >= 4);
        const int end = top ? 0 : scroll->maximum();
        scroll->setValue(top ? 3 : scroll->maximum() - 3);
        const int first = w.tree->topIndex();
        startDrag(*w.tree, first + 1);
        const int height = w.tree->viewport()->height();
        const QPoint inBand(labelPoint(*w.tree, first).x(), top ? 3 : height - 3);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseMove(w.tree->viewport(), inBand);
        QTest::qWait(100);
        if (clock.elapsed() < 250)               // a busy machine may have slept past the timer
            QCOMPARE(w.tree->topIndex(), first); // one line per 300 ms
        QTRY_COMPARE_WITH_TIMEOUT(w.tree->topIndex(), end, 3000);
        // Waiting one more period after the end is reached confirms that scrolling stops there and
        // does not go past it.
        QTest::qWait(350);
        QCOMPARE(w.tree->topIndex(), end);
        QTest::mouseRelease(w.tree->viewport(), Qt::LeftButton, {}, inBand);
        VERIFY_ROWS(*w.tree, table.handle());
    }
};

QTEST_MAIN(TreeListDragTest)
#include "tst_tree_list_drag.moc"
