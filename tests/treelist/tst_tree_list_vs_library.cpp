// Random sequences of edits on the real control (renames through the editor,
// deletions through the Delete key and its questions, moves by dragging rows) and
// the library's own view of the table: after every step the control shows exactly
// the rows that the view has open, one per visible node in display order, each at
// the node's visible position and level.

#include "edit_fixture.h"

#include "recordstore/kalmir_dll.h"

#include <QTest>
#include <random>

class TreeListVsLibraryTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    void randomEditsMatchTheLibrarysView_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsMatchTheLibrarysView() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        TestTable table;
        QVERIFY(table.isOpen());
        std::vector<int32_t> folders{-2};
        for (int i = 0; i < 22; ++i) {
            const int32_t parent = folders[static_cast<size_t>(pick(int(folders.size())))];
            if (pick(3) == 0)
                folders.push_back(table.folder(parent, "F"));
            else
                table.entry(parent, "e", "x");
        }
        auto* tree = new ViewedTreeList;
        TreeWindow w(tree, 900);
        w.parent.deleteAnswer = 1;
        tree->BindView(table.handle(), nullptr, 3);

        for (int step = 0; step < 30; ++step) {
            const int row = pick(tree->itemCount());
            const int32_t id = static_cast<int32_t>(tree->itemData(row));
            QString what;
            switch (pick(5)) {
            case 0:
                what = QStringLiteral("plus");
                clickRow(*tree, row);
                QTest::keyClick(tree, Qt::Key_Plus, Qt::KeypadModifier);
                break;
            case 1: {
                if (row == 0)
                    continue;
                const QString name = QStringLiteral("N%1").arg(step);
                what = QStringLiteral("rename to ") + name;
                QVERIFY(renameRow(*tree, row, name));
                QCOMPARE(nodeName(table.handle(), id), name);
                break;
            }
            case 2: {
                // Always the first question's Yes, then Yes or No to the sub-folders and entries.
                const auto yesOrNo = [&pick] {
                    return pick(2) ? QMessageBox::Yes : QMessageBox::No;
                };
                const QList<QMessageBox::StandardButton> answers{QMessageBox::Yes, yesOrNo(),
                                                                 yesOrNo()};
                bool unexpectedBox = false;
                const unsigned flags = deleteRow(w, row, answers, unexpectedBox);
                QVERIFY(!unexpectedBox);
                if (flags == 0) {
                    what = QStringLiteral("delete refused");
                    QCOMPARE(id, -2);
                    break;
                }
                what = QStringLiteral("delete %1").arg(flags);
                break;
            }
            default: {
                const int dropRow = pick(tree->itemCount());
                const bool ctrl = pick(3) == 0;
                what = QStringLiteral("drop on row %1%2").arg(dropRow).arg(ctrl ? " ctrl" : "");
                dragRow(*tree, row, dropRow, ctrl);
                break;
            }
            }
            const auto actual = controlRows(*tree);
            const auto shown = libraryRows(table.handle(), tree->view());
            QVERIFY2(actual == shown,
                     qPrintable(QStringLiteral("step %1: %2 on row %3 (%4)\ncontrol %5\nlibrary %6")
                                    .arg(step)
                                    .arg(what)
                                    .arg(row)
                                    .arg(id)
                                    .arg(describe(actual), describe(shown))));
            QString why;
            QVERIFY2(rowsMatchLibrary(*tree, table.handle(), why),
                     qPrintable(QStringLiteral("step %1: %2: %3").arg(step).arg(what, why)));
        }
    }
};

QTEST_MAIN(TreeListVsLibraryTest)
#include "tst_tree_list_vs_library.moc"
