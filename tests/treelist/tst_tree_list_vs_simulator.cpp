// Random sequences of edits on the real control — renames through the editor,
// deletions through the Delete key and its questions, moves by dragging rows —
// and the same steps on the row simulator over an identical table: after every step
// the control shows exactly the simulator's rows, which keep one row per visible
// node in display order.

#include "box_answerer.h"
#include "edit_fixture.h"

#include "../kalmir/tree_list_simulator.h"
#include "recordstore/kalmir_dll.h"
#include "recordstore/list_edit_ctrl.h"

#include <QTest>
#include <random>

namespace {

QString describeSim(const std::vector<SimRow>& rows) {
    QStringList parts;
    for (const SimRow& row : rows)
        parts << QStringLiteral("%1@%2").arg(row.id).arg(row.indent);
    return parts.join(QLatin1Char(' '));
}

std::vector<ExpectedRow> asExpected(const std::vector<SimRow>& rows) {
    std::vector<ExpectedRow> expected;
    for (const SimRow& row : rows)
        expected.push_back({row.id, row.indent});
    return expected;
}

} // namespace

class TreeListVsSimulatorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        g_kalmirDll.LoadDll();
        QVERIFY2(g_kalmirDll.m_bLoaded == 1, "libkalmir.so was not loaded");
    }

    void randomEditsMatchTheSimulator_data() {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u})
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }
    void randomEditsMatchTheSimulator() {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        // Two tables built alike, so that their ids agree: one for the control, one
        // for the simulator.
        TestTable shown, simulated;
        std::vector<int32_t> folders{-2};
        for (int i = 0; i < 22; ++i) {
            const int32_t parent = folders[static_cast<size_t>(pick(int(folders.size())))];
            if (pick(3) == 0) {
                const int32_t id = shown.folder(parent, "F");
                QCOMPARE(simulated.folder(parent, "F"), id);
                folders.push_back(id);
            } else {
                QCOMPARE(simulated.entry(parent, "e", "x"), shown.entry(parent, "e", "x"));
            }
        }
        TreeWindow w(nullptr, 900);
        w.parent.deleteAnswer = 1;
        w.tree->BindView(shown.handle(), nullptr, 3);
        TreeListSimulator sim(simulated.handle());
        sim.bindView();

        for (int step = 0; step < 30; ++step) {
            const int row = pick(w.tree->itemCount());
            const int32_t id = static_cast<int32_t>(w.tree->itemData(row));
            QString what;
            switch (pick(5)) {
            case 0:
                what = QStringLiteral("plus");
                clickRow(*w.tree, row);
                QTest::keyClick(w.tree, Qt::Key_Plus, Qt::KeypadModifier);
                sim.keypadPlus(row);
                break;
            case 1: {
                if (row == 0)
                    continue;
                const QString name = QStringLiteral("N%1").arg(step);
                what = QStringLiteral("rename to ") + name;
                clickRow(*w.tree, row);
                QTest::keyClick(w.tree, Qt::Key_Return);
                auto* editor = w.tree->findChild<CListEditCtrl*>();
                QVERIFY(editor);
                editor->selectAll();
                QTest::keyClicks(editor, name);
                QTest::keyClick(editor, Qt::Key_Return);
                sim.rename(row, name.toUtf8().constData());
                QCOMPARE(nodeName(shown.handle(), id), name);
                QCOMPARE(nodeName(simulated.handle(), id), name);
                QTRY_VERIFY(!w.tree->findChild<CListEditCtrl*>());
                break;
            }
            case 2: {
                const auto answer = [&pick] {
                    return pick(2) ? QMessageBox::Yes : QMessageBox::No;
                };
                BoxAnswerer boxes({QMessageBox::Yes, answer(), answer()});
                clickRow(*w.tree, row);
                const size_t before = w.parent.deletions.size();
                QTest::keyClick(w.tree, Qt::Key_Delete);
                QVERIFY(!boxes.unexpected);
                if (w.parent.deletions.size() == before) {
                    what = QStringLiteral("delete refused");
                    QCOMPARE(id, -2);
                    break;
                }
                const unsigned flags = w.parent.deletions.back().first;
                what = QStringLiteral("delete %1").arg(flags);
                sim.deleteNode(row, flags);
                break;
            }
            default: {
                const int dropRow = pick(w.tree->itemCount());
                const bool ctrl = pick(3) == 0;
                what = QStringLiteral("drop on row %1%2").arg(dropRow).arg(ctrl ? " ctrl" : "");
                const QPoint start = labelPoint(*w.tree, row);
                const QPoint end = labelPoint(*w.tree, dropRow);
                QTest::mousePress(w.tree->viewport(), Qt::LeftButton, {}, start);
                QTest::mouseMove(w.tree->viewport(), start + QPoint(20, 0));
                QTest::mouseMove(w.tree->viewport(), end);
                QTest::mouseRelease(w.tree->viewport(), Qt::LeftButton,
                                    ctrl ? Qt::ControlModifier : Qt::NoModifier, end);
                sim.drop(row, dropRow, ctrl);
                break;
            }
            }
            const auto actual = controlRows(*w.tree);
            QVERIFY2(
                actual == asExpected(sim.rows()),
                qPrintable(QStringLiteral("step %1: %2 on row %3 (%4)\ncontrol   %5\nsimulator %6")
                               .arg(step)
                               .arg(what)
                               .arg(row)
                               .arg(id)
                               .arg(describe(actual), describeSim(sim.rows()))));
            QString why;
            QVERIFY2(rowsMatchLibrary(*w.tree, shown.handle(), why),
                     qPrintable(QStringLiteral("step %1: %2: %3").arg(step).arg(what, why)));
        }
    }
};

QTEST_MAIN(TreeListVsSimulatorTest)
#include "tst_tree_list_vs_simulator.moc"
