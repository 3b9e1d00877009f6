#pragma once
// What the editing and drag tests share: a tree list in a shown parent window over a
// small table, and where to point the mouse at a row.

#include "tree_fixture.h"

#include <QPoint>
#include <QString>
#include <vector>

// A tree list in a shown parent window that answers the delete question with
// `parent.deleteAnswer`.
struct TreeWindow {
    RecordingParent parent;
    CTreeListCtrl* tree;
    bool exposed = false;

    explicit TreeWindow(CTreeListCtrl* control = nullptr, int height = 400);
};

// A		  folder
//   A1		  folder: a11, a12
//   A2		  folder
//     A21	  folder: a211
//   a3
// B		  folder: b1
// c
// D		  empty folder
struct AccountsTable : TestTable {
    int32_t A, A1, a11, a12, A2, A21, a211, a3, B, b1, c, D;
    explicit AccountsTable(const QString& fileName = QStringLiteral("tree.dbd"));
};

// The id of a node of the table by its name; "root" is the root row.
int32_t idOf(const AccountsTable& t, const QString& name);
int rowOf(const CTreeListCtrl& tree, int32_t id);
// The selected rows, top to bottom.
std::vector<int> selectedRows(const CTreeListCtrl& tree);
// A point on the row's text.
QPoint labelPoint(const CTreeListCtrl& tree, int row);
void clickRow(CTreeListCtrl& tree, int row, Qt::KeyboardModifiers modifiers = {});
