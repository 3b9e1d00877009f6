#include "recordstore/tree_list_ctrl.h"

#include "recordstore/kalmir_dll.h"

#include "platform/drag_image.h"

#include <QHeaderView>

namespace {

constexpr int kFlatViewMode = 2;

bool libraryLoaded() {
    return g_kalmirDll.m_bLoaded == 1;
}

} // namespace

// Registers the pictures of bitmap 10000 (the resources live in a static library).
// Outside any namespace, as the resource's registration function is global.
static void initTreePictures() {
    Q_INIT_RESOURCE(res);
}

CTreeListCtrl::CTreeListCtrl(QWidget* parent) : platform::ListCtrl(parent) {
    TakePaletteColours();
    // Report mode, rows painted here, no column header, several rows selectable.
    setOwnerDrawFixed(true);
    setColumnHeaderVisible(false);
    setSingleSelection(false);
    setExtendedStyle(extendedStyle() | kFullRowSelect);

    initTreePictures();
    if (m_imageList.create(QStringLiteral(":/res/tree_pictures.png"), 16, QColor(0, 255, 255))) {
        setSmallImageList(&m_imageList);
        if (const platform::ImageList* images = smallImageList()) {
            m_cxImage = images->imageSize().width();
            m_cyImage = images->imageSize().height();
            m_bCreated = true;
        }
    }
    // A coarse timer may fire up to 5 % early; opening and scrolling while dragging
    // wait the full 300 ms.
    m_dragTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_dragTimer, &QTimer::timeout, this, &CTreeListCtrl::OnDragTimer);
}

CTreeListCtrl::~CTreeListCtrl() {
    if (m_bDragging)
        platform::endDragImage();
}

void CTreeListCtrl::BindView(int32_t hDB, const char* pszViewName, int nViewMode) {
    m_bSuppressSelNotify = true;
    m_hDB = hDB;
    m_nViewMode = nViewMode;
    m_hView = libraryLoaded() ? g_kalmirDll.KALMIR_CreateView(hDB, pszViewName, nViewMode) : 0;

    deleteAllItems();
    for (int count = columnCount(); count > 0; --count)
        deleteColumn(0);

    insertColumn(0, QStringLiteral("Tree"), Qt::AlignLeft);
    setListColumnWidth(0, 200);
    setListColumnWidth(0, kAutoSizeUseHeader);
    m_bSuppressSelNotify = false;

    platform::ListItem root;
    root.text = QStringLiteral("Konten");
    root.data = kRootId;
    root.indent = 1;
    insertItem(0, root);

    SetCollapsed(kRootId, true);
    setRedraw(false);
    ExpandItem(kRootId, 0);
    setRedraw(true);

    setItemState(0, platform::kStateSelected | platform::kStateFocused,
                 platform::kStateSelected | platform::kStateFocused);
    updateNow();
}

int CTreeListCtrl::RevealItem(int32_t id) {
    std::vector<int32_t> ancestors;
    for (int32_t a = GetParentId(id);; a = GetParentId(a)) {
        ancestors.push_back(a);
        if (a < 0)
            break;
    }
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        ExpandItem(*it, GetItemRow(*it));
    return GetItemRow(id);
}

bool CTreeListCtrl::HasChildren(int32_t id) const {
    if (m_nViewMode == kFlatViewMode && id != kRootId)
        return false;
    int32_t count = 0;
    CATEGORYINFO info{};
    info.hView = m_hView;
    info.pChildCount = &count;
    if (!libraryLoaded() || g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) <= 0)
        return false;
    return count > 0;
}

bool CTreeListCtrl::IsCollapsed(int32_t id) const {
    if (m_nViewMode == kFlatViewMode && id != kRootId)
        return true;
    int32_t category = 0;
    int32_t expanded = 0;
    CATEGORYINFO info{};
    info.hView = m_hView;
    info.pIsCategory = &category;
    info.pExpanded = &expanded;
    if (!libraryLoaded() || g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) <= 0)
        return false;
    return category == 0 || expanded == 0;
}

bool CTreeListCtrl::IsCategory(int32_t id) const {
    int32_t category = 0;
    CATEGORYINFO info{};
    info.pIsCategory = &category;
    return libraryLoaded() && g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) > 0 &&
           category != 0;
}

int CTreeListCtrl::GetItemLevel(int32_t id) const {
    if (id == kRootId)
        return 1;
    if (m_nViewMode == kFlatViewMode)
        return 2;
    int32_t level = 0;
    CATEGORYINFO info{};
    info.hView = m_hView;
    info.pLevel = &level;
    if (!libraryLoaded() || g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) <= 0)
        return -1;
    return level + 2;
}

int CTreeListCtrl::GetItemRow(int32_t id) const {
    if (id < 0)
        return 0;
    int32_t position = -1;
    CATEGORYINFO info{};
    info.hView = m_hView;
    info.pPosition = &position;
    if (!libraryLoaded() || g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) <= 0)
        return -1;
    return position + 1;
}

int32_t CTreeListCtrl::GetParentId(int32_t id) const {
    if (id == kRootId)
        return kNoId;
    int32_t parent = kNoId;
    CATEGORYINFO info{};
    info.pParent = &parent;
    if (!libraryLoaded() || g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info) <= 0)
        return kNoId;
    return parent == kNoId ? kRootId : parent;
}

void CTreeListCtrl::SetCollapsed(int32_t id, bool closed) {
    const int32_t expanded = closed ? 0 : 1;
    if (libraryLoaded())
        g_kalmirDll.KALMIR_SetCategoryInfo(m_hDB, id, nullptr, &expanded, nullptr, 0, 0, nullptr, 0,
                                           m_hView);
    accessibleDescriptionChanged(GetItemRow(id));
}

int32_t CTreeListCtrl::OnTreeBuildNode(int32_t parentId, int32_t id, int32_t level,
                                       int32_t position, void* context) {
    auto* self = static_cast<CTreeListCtrl*>(context);
    const int32_t parent = parentId == kNoId ? kRootId : parentId;
    const int indent = self->m_nViewMode == kFlatViewMode ? 2 : level + 2;
    if (!self->IsCollapsed(parent)) {
        platform::ListItem item;
        item.textCallback = true;
        item.data = id;
        item.indent = indent;
        self->insertItem(position + 1, item);
    } else {
        self->SetCollapsed(parent, true);
    }
    self->m_nLastBuiltId = id;
    return id;
}

void CTreeListCtrl::TreeBuild(int32_t id) {
    if (!libraryLoaded())
        return;
    const int32_t start = id == kRootId ? kNoId : id;
    g_kalmirDll.KALMIR_BuildCategoryTree(m_hDB, start, &CTreeListCtrl::OnTreeBuildNode, this,
                                         m_hView, start);
}

int CTreeListCtrl::ExpandItem(int32_t id, int row) {
    if (!HasChildren(id) || !IsCollapsed(id))
        return row;
    setItemIndent(row, GetItemLevel(id));
    SetCollapsed(id, false);
    m_nLastBuiltId = kNoId;
    TreeBuild(id);
    if (m_nLastBuiltId != kNoId)
        ExpandSubtree(m_nLastBuiltId, row, true);
    return row;
}

bool CTreeListCtrl::ChildList(int32_t id, int32_t lastFirst, int32_t terminate,
                              std::vector<int32_t>& children) const {
    children.clear();
    if (!libraryLoaded())
        return false;
    int32_t count = 0;
    int32_t* list = nullptr;
    if (g_kalmirDll.KALMIR_GetCategoryChildList(m_hDB, id, m_hView, lastFirst, 0, terminate, &count,
                                                &list, -1, nullptr, 0) < 0)
        return false;
    if (list && count > 0)
        children.assign(list, list + count);
    g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    return true;
}

void CTreeListCtrl::ExpandSubtree(int32_t id, int& row, bool stopAtClosed) {
    // Depth first with a stack of its own (children in list order), so that a
    // table nested deeper than the call stack allows is walked all the same.
    std::vector<int32_t> pending{id};
    std::vector<int32_t> children;
    for (bool first = true; !pending.empty(); first = false) {
        const int32_t node = pending.back();
        pending.pop_back();
        if (!ChildList(node, 0, 1, children))
            continue; // a failed child list ends the walk below that node
        if (first && stopAtClosed && IsCollapsed(node))
            return;
        if (!children.empty() && node != kNoId) {
            row = GetItemRow(node);
            setItemIndent(row, GetItemLevel(node));
            TreeBuild(node);
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (*child != kNoId)
                pending.push_back(*child);
    }
}

void CTreeListCtrl::CollapseItem(int32_t id) {
    if (id == kNoId || !HasChildren(id))
        return;
    setRedraw(false);
    RemoveChildRows(id, GetItemRow(id) + 1, false);
    setRedraw(true);
}

void CTreeListCtrl::RemoveChildRows(int32_t id, int firstRow, bool keepState) {
    if (IsCollapsed(id) || !HasChildren(id))
        return;
    if (!keepState)
        SetCollapsed(id, true);
    // Each open folder's children, in display order, on a stack of its own: a
    // child's row goes once the rows below it are gone. Nested folders keep their
    // open flag.
    struct Level {
        std::vector<int32_t> children;
        size_t next = 0;
        int firstRow = 0;
    };
    std::vector<Level> stack(1);
    stack[0].firstRow = firstRow;
    if (!ChildList(id, 0, 0, stack[0].children))
        return;
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            if (!stack.empty())
                deleteItem(stack.back().firstRow);
            continue;
        }
        const int32_t child = top.children[top.next++];
        Level below;
        below.firstRow = top.firstRow + 1;
        if (!IsCollapsed(child) && HasChildren(child) && ChildList(child, 0, 0, below.children))
            stack.push_back(std::move(below));
        else
            deleteItem(top.firstRow);
    }
}

int32_t CTreeListCtrl::GetRowId(int row) const {
    if (row < 0)
        return kNoId;
    return static_cast<int32_t>(itemData(row));
}

int CTreeListCtrl::GetFirstSelectedRow() const {
    return nextSelectedItem(-1);
}

platform::LRESULT CTreeListCtrl::NotifyParent(unsigned message, platform::WPARAM wParam,
                                              platform::LPARAM lParam) {
    return platform::sendMessageToParent(this, message, wParam, lParam);
}

int CTreeListCtrl::GetColumnOrderPos(int column) const {
    const std::vector<int> order = columnOrderArray();
    for (size_t position = 0; position < order.size(); ++position)
        if (order[position] == column)
            return static_cast<int>(position);
    return -1;
}

void CTreeListCtrl::ScrollColumnIntoView(int column) {
    if (column < 0)
        return;
    int sum = 0;
    for (int other : columnOrderArray()) {
        if (other == column)
            break;
        sum += listColumnWidth(other);
    }
    const int w = listColumnWidth(column);
    QRect bounds;
    const int x0 = itemRect(0, platform::ItemRectKind::Bounds, bounds) ? bounds.left() : 0;
    if (sum + x0 < 0 || sum + x0 + w > viewport()->width()) {
        scrollList(sum + x0, 0);
        updateNow();
    }
}
