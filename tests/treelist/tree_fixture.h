#pragma once
// What the tree list tests share: a parent window that records the messages it gets,
// small tables built through the library, and a plain model of which nodes a tree
// with given open folders shows.

#include "platform/messages.h"
#include "recordstore/tree_list_ctrl.h"

#include <QTemporaryDir>
#include <QWidget>
#include <map>
#include <set>
#include <vector>

class RecordingParent : public QWidget, public platform::MessageTarget {
public:
    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override;
    // The node ids of the WM_TREELIST_SELCHANGED messages received.
    std::vector<int32_t> selections;
    std::vector<platform::LPARAM> senders;
    // WM_TREELIST_DELETEITEM: the flags and node ids asked about, and the answer given.
    std::vector<std::pair<unsigned, int32_t>> deletions;
    platform::LRESULT deleteAnswer = 0;
    // Other messages (WM_NOTIFY among them) that reached this window.
    std::vector<unsigned> otherMessages;
};

struct ExpectedRow {
    int32_t id;
    int level;
    bool operator==(const ExpectedRow&) const = default;
};

// The table's tree as the test built and changed it, and the open folders the test
// expects, computed without the library.
class TreeModel {
public:
    void add(int32_t id, int32_t parent, bool folder);
    bool has(int32_t id) const { return id == -2 || m_parent.count(id) != 0; }
    bool hasChildren(int32_t id) const;
    bool isFolder(int32_t id) const { return id == -2 || m_folders.count(id) != 0; }
    int32_t parentOf(int32_t id) const { return m_parent.at(id); }
    // True when ancestor lies above id or is id itself.
    bool isWithin(int32_t id, int32_t ancestor) const;
    const std::set<int32_t>& folders() const { return m_folders; }
    void toggle(int32_t id);
    void open(int32_t id);
    void close(int32_t id) { m_open.erase(id); }
    void openSubtree(int32_t id);
    // Every folder closed but the root, as in a new view.
    void closeAll() { m_open = {-2}; }
    bool isOpen(int32_t id) const { return m_open.count(id) != 0; }
    // Deletes by the flags 1 (the node), 2 (sub-folders at all levels) and 4 (entries
    // of deleted folders); kept children take the deleted folder's place.
    void remove(int32_t id, unsigned flags);
    // mode 1 into target as its last child, mode 2 right after target.
    void move(int32_t id, int32_t target, int32_t mode);
    std::vector<ExpectedRow> expectedRows() const;

private:
    void appendVisible(int32_t id, int level, std::vector<ExpectedRow>& rows) const;
    // What stands in n's place once the deletion is done: n itself, or its kept
    // children in order.
    std::vector<int32_t> keptInPlaceOf(int32_t n, int32_t target, unsigned flags,
                                       std::set<int32_t>& deleted);
    void forget(int32_t id);

    std::map<int32_t, std::vector<int32_t>> m_children;
    std::map<int32_t, int32_t> m_parent;
    std::set<int32_t> m_folders;
    std::set<int32_t> m_open{-2};
};

// A fresh table in a temporary directory; every node added is also put in `model`.
class TestTable {
public:
    explicit TestTable(const QString& fileName = QStringLiteral("tree.dbd"));
    ~TestTable();
    bool isOpen() const { return m_db != 0; }
    int32_t handle() const { return m_db; }
    QString path() const { return m_path; }

    int32_t folder(int32_t parent, const char* name);
    // An entry named `name` whose data field 1 holds `field1`.
    int32_t entry(int32_t parent, const char* name, const char* field1);

    TreeModel model;

private:
    QTemporaryDir m_dir;
    QString m_path;
    int32_t m_db = 0;
};

// Checks that the control has one row per node the library's view shows, at the
// node's visible position and level; `why` tells what differs.
bool rowsMatchLibrary(const CTreeListCtrl& tree, int32_t db, QString& why);

// A tree list that tells which view of the library it shows.
class ViewedTreeList : public CTreeListCtrl {
public:
    int32_t view() const { return m_hView; }
};

// The rows the library's view of a table shows, asked of the library alone: the root
// row at level 1, then every node in display order whose folders above are open in
// the view, at its depth + 2.
std::vector<ExpectedRow> libraryRows(int32_t db, int32_t view);
// The node's row as the library places it in the view (its visible position + 1),
// -1 when it is hidden or unknown.
int libraryRow(int32_t db, int32_t view, int32_t id);
// Whether the folder is open in the view.
bool libraryOpen(int32_t db, int32_t view, int32_t id);

// The name of a node as the library has it, or a null string when it is gone.
QString nodeName(int32_t db, int32_t id);

// The rows of the control as (id, indent) pairs.
std::vector<ExpectedRow> controlRows(const CTreeListCtrl& tree);
QString describe(const std::vector<ExpectedRow>& rows);
