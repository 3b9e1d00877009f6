#include "tree_fixture.h"

#include "kalmir/table_fields.h"
#include "recordstore/kalmir_dll.h"

#include <QStringList>
#include <algorithm>

platform::LRESULT RecordingParent::handleMessage(unsigned message, platform::WPARAM wParam,
                                                 platform::LPARAM lParam) {
    if (message == WM_TREELIST_SELCHANGED) {
        selections.push_back(static_cast<int32_t>(static_cast<platform::LPARAM>(wParam)));
        senders.push_back(lParam);
        return 0;
    }
    if (message == WM_TREELIST_DELETEITEM) {
        deletions.emplace_back(static_cast<unsigned>(wParam), static_cast<int32_t>(lParam));
        return deleteAnswer;
    }
    otherMessages.push_back(message);
    return 0;
}

void TreeModel::add(int32_t id, int32_t parent, bool folder) {
    m_children[parent].push_back(id);
    m_parent[id] = parent;
    if (folder)
        m_folders.insert(id);
}

bool TreeModel::hasChildren(int32_t id) const {
    const auto it = m_children.find(id);
    return it != m_children.end() && !it->second.empty();
}

bool TreeModel::isWithin(int32_t id, int32_t ancestor) const {
    for (int32_t n = id;; n = m_parent.at(n)) {
        if (n == ancestor)
            return true;
        if (n == -2)
            return false;
    }
}

void TreeModel::toggle(int32_t id) {
    if (isOpen(id))
        close(id);
    else
        open(id);
}

void TreeModel::open(int32_t id) {
    if (hasChildren(id))
        m_open.insert(id);
}

void TreeModel::openSubtree(int32_t id) {
    open(id);
    const auto it = m_children.find(id);
    if (it != m_children.end())
        for (int32_t child : it->second)
            openSubtree(child);
}

std::vector<int32_t> TreeModel::keptInPlaceOf(int32_t n, int32_t target, unsigned flags,
                                              std::set<int32_t>& deleted) {
    bool gone = false;
    if (n == target)
        gone = (flags & 1) != 0;
    else if (isFolder(n))
        gone = (flags & 2) != 0;
    else
        gone = (flags & 4) != 0 && (m_parent.at(n) == target || deleted.count(m_parent.at(n)));
    if (gone)
        deleted.insert(n);
    std::vector<int32_t> kept;
    for (int32_t child : std::vector<int32_t>(m_children[n])) {
        const std::vector<int32_t> below = keptInPlaceOf(child, target, flags, deleted);
        kept.insert(kept.end(), below.begin(), below.end());
    }
    if (gone)
        return kept;
    m_children[n] = kept;
    for (int32_t child : kept)
        m_parent[child] = n;
    return {n};
}

void TreeModel::remove(int32_t id, unsigned flags) {
    std::set<int32_t> deleted;
    const int32_t parent = m_parent.at(id);
    const std::vector<int32_t> kept = keptInPlaceOf(id, id, flags, deleted);
    std::vector<int32_t>& siblings = m_children[parent];
    const auto at = std::find(siblings.begin(), siblings.end(), id) - siblings.begin();
    siblings.erase(siblings.begin() + at);
    siblings.insert(siblings.begin() + at, kept.begin(), kept.end());
    for (int32_t child : kept)
        m_parent[child] = parent;
    for (int32_t n : deleted)
        forget(n);
}

void TreeModel::forget(int32_t id) {
    m_parent.erase(id);
    m_children.erase(id);
    m_folders.erase(id);
    m_open.erase(id);
}

void TreeModel::move(int32_t id, int32_t target, int32_t mode) {
    std::vector<int32_t>& oldSiblings = m_children[m_parent.at(id)];
    oldSiblings.erase(std::find(oldSiblings.begin(), oldSiblings.end(), id));
    const int32_t parent = mode == 1 ? target : m_parent.at(target);
    std::vector<int32_t>& siblings = m_children[parent];
    if (mode == 1)
        siblings.push_back(id);
    else
        siblings.insert(std::find(siblings.begin(), siblings.end(), target) + 1, id);
    m_parent[id] = parent;
}

std::vector<ExpectedRow> TreeModel::expectedRows() const {
    std::vector<ExpectedRow> rows{{-2, 1}};
    appendVisible(-2, 2, rows);
    return rows;
}

void TreeModel::appendVisible(int32_t id, int level, std::vector<ExpectedRow>& rows) const {
    if (!isOpen(id))
        return;
    const auto it = m_children.find(id);
    if (it == m_children.end())
        return;
    for (int32_t child : it->second) {
        rows.push_back({child, level});
        appendVisible(child, level + 1, rows);
    }
}

TestTable::TestTable(const QString& fileName) : m_path(m_dir.filePath(fileName)) {
    g_kalmirDll.LoadDll();
    if (g_kalmirDll.m_bLoaded != 1 || !m_dir.isValid())
        return;
    m_db = g_kalmirDll.KALMIR_OpenDB(
        m_path.toUtf8().constData(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
        open_flag::kReserved, open_flag::kUnchecked, open_flag::kReserved, open_flag::kReserved);
}

TestTable::~TestTable() {
    if (m_db)
        g_kalmirDll.KALMIR_CloseDB(m_db);
}

int32_t TestTable::folder(int32_t parent, const char* name) {
    if (!m_db)
        return -1;
    const int32_t id = g_kalmirDll.KALMIR_AddCategory(m_db, parent, name, -1);
    model.add(id, parent, true);
    return id;
}

int32_t TestTable::entry(int32_t parent, const char* name, const char* field1) {
    if (!m_db)
        return -1;
    const int32_t id = g_kalmirDll.KALMIR_AddRecord(m_db, parent, 0, 0, 0, -1, 1, 0);
    g_kalmirDll.KALMIR_SetCategoryInfo(m_db, id, name, nullptr, nullptr, 0, 0, nullptr, 0, 0);
    g_kalmirDll.KALMIR_SetData(m_db, 1, field1, id, 0, 0, 0);
    model.add(id, parent, false);
    return id;
}

std::vector<ExpectedRow> controlRows(const CTreeListCtrl& tree) {
    std::vector<ExpectedRow> rows;
    for (int row = 0; row < tree.itemCount(); ++row)
        rows.push_back({static_cast<int32_t>(tree.itemData(row)), tree.itemIndent(row)});
    return rows;
}

QString describe(const std::vector<ExpectedRow>& rows) {
    QStringList parts;
    for (const ExpectedRow& row : rows)
        parts << QStringLiteral("%1@%2").arg(row.id).arg(row.level);
    return parts.join(QLatin1Char(' '));
}

bool rowsMatchLibrary(const CTreeListCtrl& tree, int32_t db, QString& why) {
    int32_t count = 0;
    int32_t* list = nullptr;
    // Every node of the table; the hidden ones have no row in the view.
    if (g_kalmirDll.KALMIR_GetCategoryChildList(db, -2, 0, 0, 1, 0, &count, &list, 3, nullptr, 0) <
        0) {
        why = QStringLiteral("no child list");
        return false;
    }
    const std::vector<int32_t> nodes(list, list + count);
    g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    int visible = 0;
    for (int32_t id : nodes) {
        const int row = tree.GetItemRow(id);
        if (row == -1)
            continue;
        ++visible;
        if (row >= tree.itemCount() || tree.itemData(row) != id ||
            tree.itemIndent(row) != tree.GetItemLevel(id)) {
            why = QStringLiteral("node %1 belongs in row %2 at level %3; rows %4")
                      .arg(id)
                      .arg(row)
                      .arg(tree.GetItemLevel(id))
                      .arg(describe(controlRows(tree)));
            return false;
        }
    }
    if (tree.itemCount() != visible + 1 || tree.itemData(0) != -2) {
        why = QStringLiteral("%1 rows for %2 visible nodes: %3")
                  .arg(tree.itemCount())
                  .arg(visible)
                  .arg(describe(controlRows(tree)));
        return false;
    }
    return true;
}

namespace {

std::vector<int32_t> viewChildren(int32_t db, int32_t view, int32_t id) {
    int32_t count = 0;
    int32_t* list = nullptr;
    std::vector<int32_t> children;
    if (g_kalmirDll.KALMIR_GetCategoryChildList(db, id, view, 0, 0, 0, &count, &list, -1, nullptr,
                                                0) >= 0)
        children.assign(list, list + count);
    g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    return children;
}

void appendLibraryRows(int32_t db, int32_t view, int32_t id, int level,
                       std::vector<ExpectedRow>& rows) {
    if (!libraryOpen(db, view, id))
        return;
    for (int32_t child : viewChildren(db, view, id)) {
        rows.push_back({child, level});
        appendLibraryRows(db, view, child, level + 1, rows);
    }
}

} // namespace

std::vector<ExpectedRow> libraryRows(int32_t db, int32_t view) {
    std::vector<ExpectedRow> rows{{-2, 1}};
    appendLibraryRows(db, view, -2, 2, rows);
    return rows;
}

int libraryRow(int32_t db, int32_t view, int32_t id) {
    int32_t position = -1;
    CATEGORYINFO info{};
    info.hView = view;
    info.pPosition = &position;
    return g_kalmirDll.KALMIR_GetCategoryInfo(db, id, &info) > 0 ? position + 1 : -1;
}

bool libraryOpen(int32_t db, int32_t view, int32_t id) {
    int32_t expanded = 0;
    CATEGORYINFO info{};
    info.hView = view;
    info.pExpanded = &expanded;
    return g_kalmirDll.KALMIR_GetCategoryInfo(db, id, &info) > 0 && expanded != 0;
}

QString nodeName(int32_t db, int32_t id) {
    char name[256] = {};
    CATEGORYINFO info{};
    info.pszName = name;
    info.nNameSize = sizeof name;
    if (g_kalmirDll.KALMIR_GetCategoryInfo(db, id, &info) <= 0)
        return {};
    return QString::fromUtf8(name);
}
