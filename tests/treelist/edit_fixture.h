#pragma once
// What the editing and drag tests share: a tree list in a shown parent window over a
// small table, and where to point the mouse at a row.

#include "tree_fixture.h"

#include <QList>
#include <QMessageBox>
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
// The middle of a row's expand box, and a click on it.
QPoint boxCentre(const CTreeListCtrl& tree, int row);
void clickBox(CTreeListCtrl& tree, int row);
// A key of the numeric keypad (+, -, *) on the selected row.
void keypad(CTreeListCtrl& tree, Qt::Key key);

// Renames the row's node as a user does: selects the row, starts the editor with
// Enter, types the name over the old one and ends with Enter. False when no editor
// opened or it did not go away.
bool renameRow(CTreeListCtrl& tree, int row, const QString& name);
// Drags a row with the mouse and drops it on another, Ctrl held when asked.
void dragRow(CTreeListCtrl& tree, int row, int dropRow, bool ctrl);
// Presses Delete on the row and answers the questions that come, in turn. The flags
// the parent was asked to delete with, 0 when it was not asked; `unexpectedBox` tells
// of a question without an answer planned.
unsigned deleteRow(TreeWindow& w, int row, const QList<QMessageBox::StandardButton>& answers,
                   bool& unexpectedBox);
