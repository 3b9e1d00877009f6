// Mouse, keyboard, row texts, the selection message and the hooks' defaults.
#include "recordstore/tree_list_ctrl.h"

#include "recordstore/expand_box.h"
#include "recordstore/kalmir_dll.h"

#include "platform/wait_cursor.h"
#include "platform/whole_characters.h"

#include <QMouseEvent>

namespace {

constexpr int kNameBufferSize = 1024;

// Mouse-message key flags of a button press.
unsigned mouseKeyFlags(const QMouseEvent* event) {
    unsigned flags = 0;
    if (event->buttons() & Qt::LeftButton)
        flags |= 0x1;
    if (event->buttons() & Qt::RightButton)
        flags |= 0x2;
    if (event->modifiers() & Qt::ShiftModifier)
        flags |= 0x4;
    if (event->modifiers() & Qt::ControlModifier)
        flags |= 0x8;
    if (event->buttons() & Qt::MiddleButton)
        flags |= 0x10;
    return flags;
}

platform::WPARAM idParam(int32_t id) {
    return static_cast<platform::WPARAM>(static_cast<platform::LPARAM>(id));
}

} // namespace

QString CTreeListCtrl::callbackText(int row, int column, int bufferSize) const {
    if (column != 0 || g_kalmirDll.m_bLoaded != 1)
        return {};
    const int32_t id = GetRowId(row);
    QString text;
    if (m_bShowDataField && !IsCategory(id) && m_nDataField != -1) {
        const char* field = g_kalmirDll.KALMIR_GetData(m_hDB, m_nDataField, id, 0, 1);
        text = field ? QString::fromUtf8(field) : QString();
    } else {
        char name[kNameBufferSize] = {};
        CATEGORYINFO info{};
        info.pszName = name;
        info.nNameSize = kNameBufferSize;
        g_kalmirDll.KALMIR_GetCategoryInfo(m_hDB, id, &info);
        name[kNameBufferSize - 1] = '\0';
        text = QString::fromUtf8(name);
    }
    if (bufferSize > 0)
        text = platform::leftWholeCharacters(text, bufferSize - 1);
    return text;
}

void CTreeListCtrl::onItemChanged(const platform::ListItemChange& change) {
    if (!(change.changed & platform::kChangedState) || m_bSuppressSelNotify)
        return;
    NotifyParent(WM_TREELIST_SELCHANGED, idParam(GetRowId(GetFirstSelectedRow())),
                 reinterpret_cast<platform::LPARAM>(this));
}

// A click or key moves focus and selection from one row to another: the parent
// hears of the new selection once, never of the rows in between.
void CTreeListCtrl::onItemStatesChanged(const std::vector<platform::ListItemChange>& changes) {
    if (!changes.empty())
        onItemChanged(changes.front());
}

void CTreeListCtrl::UpdateRow(int row) {
    QRect bounds;
    if (itemRect(row, platform::ItemRectKind::Bounds, bounds))
        updateNow(bounds);
}

bool CTreeListCtrl::ToggleRow(int32_t id, int row) {
    setRedraw(false);
    int target = 0;
    bool done = false;
    if (IsCollapsed(id)) {
        if (CanExpand(id, row)) {
            target = ExpandItem(id, row);
            OnExpanded(id, row);
            done = true;
        }
    } else if (CanCollapse(id)) {
        CollapseItem(id);
        OnCollapsed(id);
        done = true;
    }
    setRedraw(true);
    if (done) {
        UpdateRow(row);
        ensureVisible(target, true);
    }
    return done;
}

bool CTreeListCtrl::HandleBoxClick(int x, int y, platform::ListHitTestInfo& hit) {
    hit = subItemHitTest(QPoint(x, y));
    if (hit.row == -1)
        return false;
    const int32_t id = GetRowId(hit.row);
    if (id == kNoId || !HasChildren(id))
        return false;
    QRect bounds;
    itemRect(hit.row, platform::ItemRectKind::Bounds, bounds);
    if (!CExpandBox(bounds, GetItemLevel(id), m_cxImage, m_cyImage).Contains(QPoint(x, y)))
        return false;
    return ToggleRow(id, hit.row);
}

bool CTreeListCtrl::ClickReachesRow(QPoint point, platform::ListHitTestInfo& hit) {
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    hit = subItemHitTest(point);
    if (!CanHandleClick(&hit))
        return false;
    if (HandleBoxClick(point.x(), point.y(), hit))
        return false;
    return hit.row != -1; // below the last row: the selection stays as it is
}

void CTreeListCtrl::onLButtonDown(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    platform::ListHitTestInfo hit;
    if (!ClickReachesRow(point, hit))
        return;
    m_nCurColumn = GetColumnOrderPos(hit.subItem);
    ScrollColumnIntoView(orderToIndex(m_nCurColumn));
    defaultLButtonDown(event);
    OnItemClick(mouseKeyFlags(event), point.x(), point.y(), &hit);
    UpdateRow(hit.row);
}

void CTreeListCtrl::onDoubleClick(QPoint point) {
    platform::ListHitTestInfo hit;
    if (!ClickReachesRow(point, hit))
        return;
    const int row = GetFirstSelectedRow();
    if (row == -1)
        return;
    const int32_t id = GetRowId(row);
    if (id == kNoId || !HasChildren(id))
        return;
    ToggleRow(id, row);
}

void CTreeListCtrl::onKeyDown(int virtualKey) {
    if (virtualKey == platform::kVkDelete) {
        const int32_t id = GetRowId(GetFirstSelectedRow());
        if (id != kNoId)
            DeleteNode(id);
        return;
    }
    if (virtualKey != platform::kVkAdd && virtualKey != platform::kVkSubtract &&
        virtualKey != platform::kVkMultiply)
        return;
    const int row = GetFirstSelectedRow();
    if (row == -1)
        return;
    const int32_t id = GetRowId(row);
    if (virtualKey == platform::kVkAdd) {
        OpenFolderByKey(row);
    } else if (virtualKey == platform::kVkSubtract) {
        CloseFolderByKey(row);
    } else {
        platform::WaitCursor wait;
        setRedraw(false);
        int last = 0;
        if (CanExpandAll(id, row))
            ExpandSubtree(id, last, false);
        setRedraw(true);
        redrawItems(row, last);
        ensureVisible(last, true);
    }
}

void CTreeListCtrl::OpenFolderByKey(int row) {
    const int32_t id = GetRowId(row);
    platform::WaitCursor wait;
    int target = 0;
    if (CanExpandByKey(id, row))
        target = ExpandItem(id, row);
    UpdateRow(row);
    ensureVisible(target, true);
}

void CTreeListCtrl::CloseFolderByKey(int row) {
    const int32_t id = GetRowId(row);
    platform::WaitCursor wait;
    if (CanCollapseByKey(id, row))
        CollapseItem(id);
    UpdateRow(row);
}

void CTreeListCtrl::GoToRow(int row) {
    if (row < 0 || row >= itemCount())
        return;
    setCurrentIndex(model()->index(row, 0));
    ensureVisible(row, false);
}

bool CTreeListCtrl::onOwnKey(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier)
        return false; // Shift, Ctrl and Alt keep their meaning
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const int key = event->key();
    if (!keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        onKeyDown(key == Qt::Key_Plus ? platform::kVkAdd : platform::kVkSubtract);
        return true;
    }
    if ((key != Qt::Key_Right && key != Qt::Key_Left) || columnCount() > 1)
        return false;
    const int row = currentIndex().isValid() ? currentIndex().row() : GetFirstSelectedRow();
    const int32_t id = GetRowId(row);
    if (id == kNoId)
        return true;
    const bool folder = HasChildren(id);
    if (key == Qt::Key_Right) {
        if (folder && IsCollapsed(id))
            OpenFolderByKey(row);
        else if (folder)
            GoToRow(row + 1);
    } else if (folder && !IsCollapsed(id)) {
        CloseFolderByKey(row);
    } else {
        GoToRow(GetItemRow(GetParentId(id)));
    }
    return true;
}

QString CTreeListCtrl::accessibleDescription(int row) const {
    const int32_t id = GetRowId(row);
    if (id == kNoId)
        return {};
    QString text = QStringLiteral("Ebene %1").arg(GetItemLevel(id));
    if (HasChildren(id))
        text += IsCollapsed(id) ? QStringLiteral(", Ordner geschlossen")
                                : QStringLiteral(", Ordner geöffnet");
    return text;
}

void CTreeListCtrl::onScroll(Qt::Orientation) {
    if (!hasFocus())
        setFocus(Qt::OtherFocusReason);
}

// ---- hooks -------------------------------------------------------------------------

int CTreeListCtrl::GetReservedValue() {
    return 192;
}

void CTreeListCtrl::OnItemClick(unsigned, int, int, platform::ListHitTestInfo*) {}

bool CTreeListCtrl::CanExpand(int32_t, int) {
    return true;
}

bool CTreeListCtrl::OnExpanded(int32_t, int) {
    return true;
}

bool CTreeListCtrl::CanCollapse(int32_t) {
    return true;
}

bool CTreeListCtrl::OnCollapsed(int32_t) {
    return true;
}

bool CTreeListCtrl::CanExpandAll(int32_t, int) {
    return true;
}

bool CTreeListCtrl::CanCollapseByKey(int32_t, int) {
    return true;
}

bool CTreeListCtrl::CanExpandByKey(int32_t, int) {
    return true;
}

bool CTreeListCtrl::IsEditLocked() {
    return false;
}

bool CTreeListCtrl::CanHandleClick(platform::ListHitTestInfo*) {
    return true;
}
