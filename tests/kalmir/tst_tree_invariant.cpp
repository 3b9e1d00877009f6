// The tree list keeps one row per visible node, in display order and at the right
// level, built only from the library's answers. Random operation sequences run the
// control's row steps against the library and compare with a plain model.

#include "tree_list_simulator.h"
#include "tree_model.h"

#include <QTemporaryDir>
#include <QTest>

#include <random>

namespace {

// Renders each row as id@indent, separated by spaces, so a failure message shows both the order
// and the nesting of the rows that differ.
QString describe(const std::vector<SimRow>& rows) {
    QStringList parts;
    for (const auto& r : rows)
        parts << QStringLiteral("%1@%2").arg(r.id).arg(r.indent);
    return parts.join(' ');
}

// Holds one table handle together with the plain model that mirrors it; ids keeps every id ever
// added in creation order, deleted ones included, so later checks must ask the model whether an id
// still exists.
struct Fixture {
    int32_t db = 0;
    TreeModel model;
    std::vector<int32_t> ids;

    // Creates the category or record in the library first and then enters the returned id in the
    // model, so model and table share the same ids.
    int32_t add(int32_t parent, bool category) {
        const int32_t id = category ? KALMIR_AddCategory(db, parent, "Ordner", -1)
                                    : KALMIR_AddRecord(db, parent, 0, 0, 0, -1, 1, 0);
        model.add(id, parent, category);
        ids.push_back(id);
        return id;
    }
};

} // namespace

class TreeInvariantTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    int m_tableNumber = 0;

    // Opens a table in a new file t1.dbd, t2.dbd and so on inside the temporary directory, so
    // every test and every seed starts from an empty table; callers treat a zero handle as
    // failure.
    int32_t newTable() {
        const QByteArray path =
            m_dir.filePath(QStringLiteral("t%1.dbd").arg(++m_tableNumber)).toUtf8();
        return KALMIR_OpenDB(path.constData(), 0, 1, 0, 0, 1, 0, 1);
    }

    // Compares the rows, the library's row answers and its open flags with the model.
    static bool agrees(TreeListSimulator& sim, Fixture& f, QString& why) {
        // The model's rows are the reference; a mismatch in the row list stops the check before
        // the per-row lookups, which would only repeat it.
        const auto expected = f.model.expectedRows();
        if (sim.rows() != expected) {
            why = QStringLiteral("rows %1\nmodel %2").arg(describe(sim.rows()), describe(expected));
            return false;
        }
        // Row 0 is not looked up; each later row must be found again by its id at exactly its
        // index.
        for (int32_t row = 1; row < static_cast<int32_t>(expected.size()); ++row)
            if (sim.getItemRow(expected[row].id) != row) {
                why = QStringLiteral("row of %1 is %2, not %3")
                          .arg(expected[row].id)
                          .arg(sim.getItemRow(expected[row].id))
                          .arg(row);
                return false;
            }
        // Only categories still present in the model are checked, and the library's collapsed flag
        // must be the inverse of the model's open flag, so equal values mean disagreement.
        for (int32_t id : f.ids)
            if (f.model.has(id) && f.model.node(id).category &&
                sim.isCollapsed(id) == f.model.node(id).open) {
                why = QStringLiteral("open flag of %1 differs").arg(id);
                return false;
            }
        return true;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    // Covers all four open and closed combinations of the top folder and its first sub-folder
    // before the asterisk.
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
        Fixture f;
        f.db = newTable();
        QVERIFY(f.db);
        // Builds a top-level folder a holding a1 and a record, with a1 holding a record and folder
        // a2, which holds another record; a record also sits at the top. a2 is never opened by a
        // click.
        const int32_t a = f.add(-2, true);
        const int32_t a1 = f.add(a, true);
        f.add(a1, false);
        const int32_t a2 = f.add(a1, true);
        f.add(a2, false);
        f.add(a, false);
        f.add(-2, false);
        TreeListSimulator sim(f.db);
        sim.bindView();
        sim.boxClick(1); // open a, then a1, and close a again if asked
        // With a open, a1 sits on row 2, so these clicks open or close the sub-folder.
        sim.boxClick(2);
        if (!subFolderOpen)
            sim.boxClick(2);
        if (!folderOpen)
            sim.boxClick(1);
        // The model reaches the same end state: closing a after opening a1 leaves a1 open inside a
        // closed a, as in the simulator.
        f.model.open(a);
        if (subFolderOpen)
            f.model.open(a1);
        if (!folderOpen)
            f.model.close(a);
        QString why;
        QVERIFY2(agrees(sim, f, why), qPrintable(why));

        // Asterisk on a must open every folder beneath it, a2 included, whatever the earlier
        // states were.
        sim.keypadAsterisk(1);
        f.model.openSubtree(a);
        QVERIFY2(agrees(sim, f, why), qPrintable(why));
        KALMIR_CloseDB(f.db);
    }

    // Closes and reopens a after a1 was opened, checking that a1 keeps its open state while
    // hidden.
    void reopenedFolderShowsSubFoldersAsTheyWere() {
        Fixture f;
        f.db = newTable();
        const int32_t a = f.add(-2, true);
        const int32_t a1 = f.add(a, true);
        f.add(a1, false);
        TreeListSimulator sim(f.db);
        sim.bindView();
        sim.boxClick(1);
        sim.boxClick(2);
        sim.boxClick(1); // close a; a1 stays open inside
        sim.boxClick(1);
        f.model.open(a);
        f.model.open(a1);
        QString why;
        QVERIFY2(agrees(sim, f, why), qPrintable(why));
        // Row 0, a, a1 and the record under a1 make four rows; a collapsed a1 would give three.
        QCOMPARE(sim.rows().size(), size_t(4));
        KALMIR_CloseDB(f.db);
    }

    // Runs 120 independent trees; each seed drives its own Mersenne Twister, so a failure reported
    // with its seed and step replays exactly.
    void randomOperationSequences() {
        const int seeds = 120;
        for (int seed = 1; seed <= seeds; ++seed) {
            std::mt19937 random(static_cast<unsigned>(seed));
            // Returns a value from 0 to n - 1, so callers pass n of at least 1.
            auto pick = [&](int n) {
                return std::uniform_int_distribution<int>(0, n - 1)(random);
            };
            Fixture f;
            f.db = newTable();
            QVERIFY(f.db);
            // Candidate parents start with -2 alone; nodeCount ranges from 8 to 37, and about two
            // in five new nodes are categories.
            std::vector<int32_t> folders{-2};
            const int nodeCount = 8 + pick(30);
            for (int i = 0; i < nodeCount; ++i) {
                const int32_t parent = folders[pick(static_cast<int>(folders.size()))];
                const bool category = pick(5) < 2;
                const int32_t id = f.add(parent, category);
                // Only categories the model places under -2 become candidate parents for later
                // nodes.
                if (category && f.model.isWithin(id, -2))
                    folders.push_back(id);
            }
            TreeListSimulator sim(f.db);
            sim.bindView();
            QString why;
            QVERIFY2(agrees(sim, f, why),
                     qPrintable(QStringLiteral("seed %1 bind: %2").arg(seed).arg(why)));
            // Each of 60 steps picks a row and an op from 0 to 99: box 0-19, double click 20-27,
            // plus 28-37, minus 38-47, asterisk 48-59, rename 60-64, delete 65-73, drop 74-89,
            // reveal 90-94, bind again 95-99.
            for (int step = 0; step < 60; ++step) {
                const int32_t rowCount = static_cast<int32_t>(sim.rows().size());
                const int32_t row = pick(rowCount);
                const int32_t id = sim.rows()[row].id;
                const int op = pick(100);
                QString what;
                if (op < 20) {
                    what = "box";
                    // The model toggles only nodes with children, while the simulator always gets
                    // the click, so a click on a leaf must leave the rows unchanged.
                    if (f.model.hasChildren(id)) {
                        if (f.model.node(id).open)
                            f.model.close(id);
                        else
                            f.model.open(id);
                    }
                    sim.boxClick(row);
                } else if (op < 28) {
                    // Two clicks cancel out, so the model is left as it was.
                    what = "double click on box";
                    sim.boxClick(row);
                    sim.boxClick(row);
                } else if (op < 38) {
                    what = "plus";
                    if (f.model.hasChildren(id))
                        f.model.open(id);
                    sim.keypadPlus(row);
                } else if (op < 48) {
                    what = "minus";
                    if (f.model.hasChildren(id))
                        f.model.close(id);
                    sim.keypadMinus(row);
                } else if (op < 60) {
                    what = "asterisk";
                    // Applied to any row, without the children check that the other keys use.
                    f.model.openSubtree(id);
                    sim.keypadAsterisk(row);
                } else if (op < 65) {
                    // The model is not touched, so a rename must leave rows, indents and open
                    // flags unchanged.
                    what = "rename";
                    sim.rename(row, "Neu");
                } else if (op < 74) {
                    // Flags are drawn from four odd values; the model skips -2 and closes a node
                    // with children before removing it, while the simulator is called either way.
                    const uint32_t flags = std::array<uint32_t, 4>{1, 3, 5, 7}[pick(4)];
                    what = QStringLiteral("delete %1").arg(flags);
                    if (id != -2) {
                        if (f.model.hasChildren(id))
                            f.model.close(id);
                        f.model.remove(id, flags);
                    }
                    sim.deleteNode(row, flags);
                } else if (op < 90) {
                    const int32_t dropRow = pick(rowCount);
                    const bool ctrl = pick(3) == 0;
                    what = QStringLiteral("drop %1 on row %2%3")
                               .arg(id)
                               .arg(dropRow)
                               .arg(ctrl ? " ctrl" : "");
                    const int32_t target = sim.rows()[dropRow].id;
                    // The model moves a node only when the drop row differs, the node is not -2
                    // and the target is not already its parent.
                    if (dropRow != row && id != -2 && f.model.node(id).parent != target) {
                        // Ctrl or a record target gives mode 2, whose new parent is the target's
                        // parent; otherwise mode 1 puts the node inside the target folder.
                        // Example: dropping X on folder F under P gives parent F, and with ctrl
                        // parent P.
                        int32_t mode = ctrl || !f.model.node(target).category ? 2 : 1;
                        const int32_t newParent = mode == 1 ? target : f.model.node(target).parent;
                        // A new parent of -1, or one inside the dragged node itself, leaves the
                        // model unchanged; the simulator still receives every drop and must then
                        // keep the rows as they are.
                        if (newParent != -1 && !f.model.isWithin(newParent, id)) {
                            if (f.model.hasChildren(id))
                                f.model.close(id);
                            f.model.move(id, target, mode);
                        }
                    }
                    sim.drop(row, dropRow, ctrl);
                } else if (op < 95) {
                    // Ids come from every id ever added, so deleted ones are drawn too; they
                    // change nothing and are not passed to the simulator.
                    const int32_t some = f.ids[pick(static_cast<int>(f.ids.size()))];
                    what = QStringLiteral("reveal %1").arg(some);
                    if (f.model.has(some)) {
                        // Opens each ancestor from the parent upward until the parent is -1, so
                        // the revealed node must end up visible.
                        for (int32_t a = f.model.node(some).parent; a != -1;
                             a = f.model.node(a).parent)
                            f.model.open(a);
                        sim.revealItem(some);
                    }
                } else {
                    what = "bind again";
                    // A new bind is expected to show every folder closed, so the model drops all
                    // open states.
                    f.model.closeAll();
                    sim.bindView();
                }
                // The message names the seed, step, operation and row so the failing sequence can
                // be replayed.
                QVERIFY2(agrees(sim, f, why),
                         qPrintable(QStringLiteral("seed %1 step %2 (%3 on row %4): %5")
                                        .arg(seed)
                                        .arg(step)
                                        .arg(what)
                                        .arg(row)
                                        .arg(why)));
            }
            KALMIR_CloseDB(f.db);
        }
    }
};

QTEST_GUILESS_MAIN(TreeInvariantTest)
#include "tst_tree_invariant.moc"
