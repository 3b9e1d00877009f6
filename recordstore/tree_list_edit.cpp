// The keyboard of the tree list, in-place editing with renaming, and deletion.
#include "recordstore/tree_list_ctrl.h"

#include "recordstore/kalmir_dll.h"
#include "recordstore/list_edit_ctrl.h"
#include "recordstore/write_refusal.h"

#include <QKeyEvent>
#include <QMessageBox>

namespace {

constexpr int kColumn0EditorId = 4659;
constexpr int kSubItemEditorId = 4660;

// Delete flags: the node, its sub-folders, its entries.
constexpr unsigned kDeleteNode = 1;
constexpr unsigned kDeleteSubFolders = 2;
constexpr unsigned kDeleteEntries = 4;
constexpr unsigned kDeleteAll = kDeleteNode | kDeleteSubFolders | kDeleteEntries;

constexpr int32_t kKindCategories = 1;
constexpr int32_t kKindRecords = 2;

// Cells of the bookkeeping's fixed accounts are never edited.
bool isProtectedText(const QString& text) {
    return text.compare(QStringLiteral("finanzkonto"), Qt::CaseInsensitive) == 0 ||
           text.compare(QStringLiteral("anlagevermögen"), Qt::CaseInsensitive) == 0;
}

Qt::Alignment editorAlignment(Qt::Alignment columnFormat) {
    if (columnFormat & Qt::AlignRight)
        return Qt::AlignRight;
    if (columnFormat & Qt::AlignHCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

void CTreeListCtrl::keyPressEvent(QKeyEvent* event) {
    if (m_bDragging && event->key() == Qt::Key_Escape) {
        CancelDrag();
        event->accept();
        return;
    }
    if (PreTranslateMessage(event))
        return;
    platform::ListCtrl::keyPressEvent(event);
}

bool CTreeListCtrl::PreTranslateMessage(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        // With one column there is nowhere to move: the arrows open and close
        // folders instead (onOwnKey).
        if (columnCount() <= 1)
            return false;
        MoveCurrentColumn(event->key() == Qt::Key_Left ? -1 : +1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Without an editor the key goes on as it would anyway (the dialog's default
        // button); an editor that took over has used it up.
        if (!EditCurrentCell())
            return false;
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

void CTreeListCtrl::MoveCurrentColumn(int step) {
    const int last = columnCount() - 1;
    m_nCurColumn += step;
    if (m_nCurColumn < 0) {
        m_nCurColumn = 0;
        return;
    }
    if (m_nCurColumn > last) {
        m_nCurColumn = last;
        return;
    }
    ScrollColumnIntoView(orderToIndex(m_nCurColumn));
    const int row = GetFirstSelectedRow();
    if (row != -1)
        UpdateRow(row);
}

CListEditCtrl* CTreeListCtrl::EditCurrentCell() {
    if (m_bReadOnly || IsEditLocked())
        return nullptr;
    const int row = GetFirstSelectedRow();
    if (row == -1 || m_nCurColumn == -1)
        return nullptr;
    const int column = orderToIndex(m_nCurColumn);
    if (column == -1)
        return nullptr;
    const QString text = itemText(row, column);
    if (isProtectedText(text))
        return nullptr;
    if (column != 0)
        return EditSubItem(row, column);
    QRect label;
    if (!itemRect(row, platform::ItemRectKind::Label, label))
        return nullptr;
    auto* editor = new CListEditCtrl(row, 0, text);
    if (!editor->Create(Qt::AlignLeft, label, this, kColumn0EditorId)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

CListEditCtrl* CTreeListCtrl::EditSubItem(int row, int column) {
    if (!ensureVisible(row, true))
        return nullptr;
    QRect cell;
    if (!subItemRect(row, column, platform::ItemRectKind::Bounds, cell))
        return nullptr;
    const int clientRight = viewport()->width();
    if (cell.left() < 0 || cell.left() > clientRight) {
        scrollList(cell.left(), 0);
        cell.moveLeft(0);
    }
    cell.setRight(std::min(cell.left() + listColumnWidth(column), clientRight) - 1);
    auto* editor = new CListEditCtrl(row, column, itemText(row, column));
    if (!editor->Create(editorAlignment(columnFormat(column)), cell, this, kSubItemEditorId)) {
        delete editor;
        return nullptr;
    }
    return editor;
}

platform::LRESULT CTreeListCtrl::onEndLabelEdit(platform::ListLabelEdit& item) {
    if (item.text && item.row != -1) {
        const int32_t id = GetRowId(item.row);
        if (id != kNoId)
            SetItemLabel(id, &item);
    }
    return 0;
}

int CTreeListCtrl::SetItemLabel(int32_t id, platform::ListLabelEdit* item) {
    const QString text = QString::fromUtf8(item->text);
    if (g_kalmirDll.m_bLoaded != 1) {
        setItemText(item->row, item->subItem, text);
        return 0;
    }
    const int32_t renamed = g_kalmirDll.KALMIR_SetCategoryInfo(m_hDB, id, item->text, nullptr,
                                                               nullptr, 0, 0, nullptr, 0, 0);
    // A name the table refused never shows: the cell keeps what the table holds.
    if (renamed != 0)
        setItemText(item->row, item->subItem, text);
    else
        TellWriteRefused(this, m_hDB, LastWriteRefusal());
    return renamed;
}

// ---- deletion ------------------------------------------------------------------------

void CTreeListCtrl::DeleteNode(int32_t id) {
    if (m_bReadOnly || id == kRootId)
        return;
    RevealItem(id);
    const unsigned flags = ConfirmDelete(id);
    if (flags == 0)
        return;
    if (NotifyParent(WM_TREELIST_DELETEITEM, flags, id) == 0)
        return;
    DeleteNodeRows(id, GetItemRow(id), flags);
}

int32_t CTreeListCtrl::CountChildren(int32_t id, int32_t allLevels, int32_t kind) const {
    if (g_kalmirDll.m_bLoaded != 1)
        return 0;
    int32_t count = 0;
    int32_t* list = nullptr;
    if (g_kalmirDll.KALMIR_GetCategoryChildList(m_hDB, id, m_hView, 0, allLevels, 0, &count, &list,
                                                kind, nullptr, 0) > 0)
        g_kalmirDll.KALMIR_GetCategoryDeleteChildList(list);
    return count;
}

int CTreeListCtrl::AskDelete(const QString& question, bool withCancel) {
    QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No;
    if (withCancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Löschen bestätigen"), question, buttons,
                    this);
    return box.exec();
}

unsigned CTreeListCtrl::ConfirmDelete(int32_t id) {
    if (id == kRootId)
        return 0;
    const QString kind = IsCategory(id) ? QStringLiteral("Ordner") : QStringLiteral("Eintrag");
    const QString name = itemText(GetItemRow(id), 0);
    if (AskDelete(
            QStringLiteral("Wollen Sie den aktuellen %1 '%2'  wirklich löschen?").arg(kind, name),
            false) != QMessageBox::Yes)
        return 0;

    unsigned flags = kDeleteNode;
    const int32_t subFolders = CountChildren(id, 1, kKindCategories);
    if (subFolders > 0) {
        const QString question =
            subFolders > 1
                ? QStringLiteral("Sollen die %1 Unterordner des ausgewählten Ordners ebenfalls "
                                 "entfernt werden?")
                      .arg(subFolders)
                : QStringLiteral("Soll der Unterordner des ausgewählten Ordners ebenfalls "
                                 "entfernt werden?");
        const int answer = AskDelete(question, true);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return 0;
        if (answer == QMessageBox::Yes)
            flags = kDeleteNode | kDeleteSubFolders;
    }

    const int32_t entries = CountChildren(id, flags & kDeleteSubFolders, kKindRecords);
    if (entries > 0) {
        const QString question =
            entries > 1
                ? QStringLiteral("Sollen die %1 Einträge des ausgewählten Ordners ebenfalls "
                                 "entfernt werden?")
                      .arg(entries)
                : QStringLiteral("Soll der Eintrag des ausgewählten Ordners ebenfalls "
                                 "entfernt werden?");
        const int answer = AskDelete(question, true);
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return 0;
        if (answer == QMessageBox::Yes)
            flags |= kDeleteEntries;
    }
    return flags;
}

void CTreeListCtrl::DeleteNodeRows(int32_t id, int row, unsigned flags) {
    const bool category = IsCategory(id);
    const bool wasOpen = category && !IsCollapsed(id);
    // Children the flags keep take the folder's place in its parent, which is open:
    // they need rows even when the folder was closed and showed none.
    const bool keepsChildren = category && HasChildren(id) && flags != kDeleteAll;

    setRedraw(false);
    deleteItem(row);
    RemoveChildRows(id, row, false);
    if (g_kalmirDll.m_bLoaded == 1 &&
        g_kalmirDll.KALMIR_DeleteRecord(m_hDB, id, static_cast<int32_t>(flags), 1, 0, 1) < 0) {
        const WriteRefusal refusal = LastWriteRefusal();
        RestoreNodeRows(id, wasOpen);
        setRedraw(true);
        updateNow();
        TellWriteRefused(this, m_hDB, refusal);
        return;
    }
    // The rows above the deleted node stay as they were through a rebuild, so the
    // row above can be selected after it.
    if (keepsChildren && !wasOpen)
        RebuildRows();
    if (row - 1 < 0) {
        setRedraw(true);
        updateNow();
        return;
    }
    QRect label;
    const int select = itemRect(row - 1, platform::ItemRectKind::Label, label) ? row - 1 : row;
    setItemState(select, platform::kStateSelected | platform::kStateFocused,
                 platform::kStateSelected | platform::kStateFocused);
    setRedraw(true);
    updateNow();
    if (wasOpen)
        RebuildRows();
}

void CTreeListCtrl::RebuildRows() {
    CollapseItem(kRootId);
    ExpandItem(kRootId, 0);
}

void CTreeListCtrl::RestoreNodeRows(int32_t id, bool wasOpen) {
    if (wasOpen)
        SetCollapsed(id, false);
    RebuildRows();
    const int row = GetItemRow(id);
    if (row < 0 || row >= itemCount())
        return;
    setItemState(row, platform::kStateSelected | platform::kStateFocused,
                 platform::kStateSelected | platform::kStateFocused);
    ensureVisible(row, false);
}
