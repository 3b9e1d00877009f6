#include "edit_fixture.h"

#include "box_answerer.h"

#include "recordstore/list_edit_ctrl.h"

#include <QTest>
#include <map>

namespace {

constexpr int kPicture = 16;

} // namespace

TreeWindow::TreeWindow(CTreeListCtrl* control, int height) {
    parent.resize(320, height);
    tree = control ? control : new CTreeListCtrl;
    tree->setParent(&parent);
    tree->setGeometry(0, 0, 300, height);
    parent.show();
    exposed = QTest::qWaitForWindowExposed(&parent);
}

AccountsTable::AccountsTable(const QString& fileName) : TestTable(fileName) {
    A = folder(-2, "A");
    A1 = folder(A, "A1");
    a11 = entry(A1, "a11", "Eintrag a11");
    a12 = entry(A1, "a12", "Eintrag a12");
    A2 = folder(A, "A2");
    A21 = folder(A2, "A21");
    a211 = entry(A21, "a211", "Eintrag a211");
    a3 = entry(A, "a3", "Eintrag a3");
    B = folder(-2, "B");
    b1 = entry(B, "b1", "Eintrag b1");
    c = entry(-2, "c", "Eintrag c");
    D = folder(-2, "D");
}

int rowOf(const CTreeListCtrl& tree, int32_t id) {
    for (int row = 0; row < tree.itemCount(); ++row)
        if (tree.itemData(row) == id)
            return row;
    return -1;
}

std::vector<int> selectedRows(const CTreeListCtrl& tree) {
    std::vector<int> rows;
    for (int row = tree.nextSelectedItem(-1); row >= 0; row = tree.nextSelectedItem(row))
        rows.push_back(row);
    return rows;
}

QPoint labelPoint(const CTreeListCtrl& tree, int row) {
    QRect label;
    tree.itemRect(row, platform::ItemRectKind::Label, label);
    return QPoint(label.left() + 4, label.center().y());
}

void clickRow(CTreeListCtrl& tree, int row, Qt::KeyboardModifiers modifiers) {
    tree.ensureVisible(row, false);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, labelPoint(tree, row));
}

QPoint boxCentre(const CTreeListCtrl& tree, int row) {
    // Half a picture left of the row's picture, on the picture's vertical middle.
    QRect bounds;
    tree.itemRect(row, platform::ItemRectKind::Bounds, bounds);
    const int level = tree.itemIndent(row);
    return QPoint(bounds.left() + level * kPicture - kPicture / 2,
                  bounds.top() + ((bounds.height() - kPicture) >> 1) + kPicture / 2);
}

void clickBox(CTreeListCtrl& tree, int row) {
    tree.ensureVisible(row, false);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, boxCentre(tree, row));
}

void keypad(CTreeListCtrl& tree, Qt::Key key) {
    QTest::keyClick(&tree, key, Qt::KeypadModifier);
}

bool renameRow(CTreeListCtrl& tree, int row, const QString& name) {
    clickRow(tree, row);
    QTest::keyClick(&tree, Qt::Key_Return);
    auto* editor = tree.findChild<CListEditCtrl*>();
    if (!editor)
        return false;
    editor->selectAll();
    QTest::keyClicks(editor, name);
    QTest::keyClick(editor, Qt::Key_Return);
    return QTest::qWaitFor([&tree] { return !tree.findChild<CListEditCtrl*>(); });
}

void dragRow(CTreeListCtrl& tree, int row, int dropRow, bool ctrl) {
    const QPoint start = labelPoint(tree, row);
    const QPoint end = labelPoint(tree, dropRow);
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, start);
    QTest::mouseMove(tree.viewport(), start + QPoint(20, 0));
    QTest::mouseMove(tree.viewport(), end);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton,
                        ctrl ? Qt::ControlModifier : Qt::NoModifier, end);
}

unsigned deleteRow(TreeWindow& w, int row, const QList<QMessageBox::StandardButton>& answers,
                   bool& unexpectedBox) {
    BoxAnswerer boxes(answers);
    clickRow(*w.tree, row);
    const size_t before = w.parent.deletions.size();
    QTest::keyClick(w.tree, Qt::Key_Delete);
    unexpectedBox = boxes.unexpected;
    return w.parent.deletions.size() == before ? 0u : w.parent.deletions.back().first;
}

int32_t idOf(const AccountsTable& t, const QString& name) {
    const std::map<QString, int32_t> ids{
        {"A", t.A},     {"A1", t.A1},     {"a11", t.a11}, {"a12", t.a12}, {"A2", t.A2},
        {"A21", t.A21}, {"a211", t.a211}, {"a3", t.a3},   {"B", t.B},     {"b1", t.b1},
        {"c", t.c},     {"D", t.D},       {"root", -2}};
    return ids.at(name);
}
