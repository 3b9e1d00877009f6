#pragma once
// A list control that shows one view of a record-store table as an indented tree
// the user opens and closes: the root row "Konten", folders and entries, one row
// per visible node. The tree itself (nodes, order, levels, positions, open state)
// lives in the library's view; the control keeps only the rows, with the node's
// record id as item data, and asks the library for everything else.

#include "platform/image_list.h"
#include "platform/list_ctrl.h"
#include "platform/messages.h"

#include <QBrush>
#include <QPen>
#include <QTimer>
#include <cstdint>
#include <vector>

class QFontMetrics;
class CListEditCtrl;

class CTreeListCtrl : public platform::ListCtrl {
    Q_OBJECT
public:
    // The record id of the root row "Konten", and of no node.
    static constexpr int32_t kRootId = -2;
    static constexpr int32_t kNoId = -1;

    explicit CTreeListCtrl(QWidget* parent = nullptr);
    ~CTreeListCtrl() override;

    // False when the pictures could not be loaded: the control cannot draw its tree
    // then, and its owner must neither show nor bind it.
    bool IsCreated() const { return m_bCreated; }

    // Binds the control to a table and shows the tree with the root open.
    void BindView(int32_t hDB, const char* pszViewName, int nViewMode);
    // Opens every closed ancestor of a node, from the root down; the node's row.
    int RevealItem(int32_t id);

    // Queries on a node, answered by the library (failures as documented per query).
    bool HasChildren(int32_t id) const;
    bool IsCollapsed(int32_t id) const;
    bool IsCategory(int32_t id) const;
    int GetItemLevel(int32_t id) const;
    int GetItemRow(int32_t id) const;
    int32_t GetParentId(int32_t id) const;
    void SetCollapsed(int32_t id, bool closed);

    // Row operations.
    int ExpandItem(int32_t id, int row);
    void ExpandSubtree(int32_t id, int& row, bool stopAtClosed);
    void CollapseItem(int32_t id);
    void RemoveChildRows(int32_t id, int firstRow, bool keepState);

    int32_t GetRowId(int row) const;
    int GetFirstSelectedRow() const;
    platform::LRESULT NotifyParent(unsigned message, platform::WPARAM wParam,
                                   platform::LPARAM lParam);
    int GetColumnOrderPos(int column) const;
    void ScrollColumnIntoView(int column);
    bool HandleBoxClick(int x, int y, platform::ListHitTestInfo& hit);
    // Focuses the control and runs a click at `point` through the hooks and the
    // expand box; true when it goes on to the row it hit.
    bool ClickReachesRow(QPoint point, platform::ListHitTestInfo& hit);

    // Editing: the editor starts on the first selected row in the current column
    // (or on a cell of a column other than 0) and deletes itself when it ends.
    CListEditCtrl* EditCurrentCell();
    CListEditCtrl* EditSubItem(int row, int column);
    // Deletes a node after the questions and the parent's consent.
    void DeleteNode(int32_t id);
    // Removes the node's rows and deletes it in the table by `flags`.
    void DeleteNodeRows(int32_t id, int row, unsigned flags);

    // Hooks for derived controls, with working defaults.
    virtual int GetItemImage(int32_t id);
    virtual int GetReservedValue();
    virtual int SetItemLabel(int32_t id, platform::ListLabelEdit* item);
    virtual void OnItemClick(unsigned flags, int x, int y, platform::ListHitTestInfo* hit);
    virtual platform::ImageList* CreateRowDragImage(int row);
    virtual bool CanExpand(int32_t id, int row);
    virtual bool OnExpanded(int32_t id, int row);
    virtual bool CanCollapse(int32_t id);
    virtual bool OnCollapsed(int32_t id);
    virtual unsigned ConfirmDelete(int32_t id);
    virtual bool CanExpandAll(int32_t id, int row);
    virtual bool CanCollapseByKey(int32_t id, int row);
    virtual bool CanExpandByKey(int32_t id, int row);
    virtual bool IsEditLocked();
    virtual bool CanHandleClick(platform::ListHitTestInfo* hit);

    // Set by the owner.
    bool m_bShowDataField = false; // entries show a data field instead of their name
    int m_nDataField = -1;         // that field
    bool m_bReadOnly = false;      // no editing, deletion, drag and drop

protected:
    // Notifications of the list.
    QString callbackText(int row, int column, int bufferSize) const override;
    void onItemChanged(const platform::ListItemChange& change) override;
    void onItemStatesChanged(const std::vector<platform::ListItemChange>& changes) override;
    void onKeyDown(int virtualKey) override;
    // The main keyboard's + and - as the keypad's; in a tree of one column,
    // Right opens a folder (or goes to its first child when open) and Left
    // closes it (or goes to the parent folder).
    bool onOwnKey(QKeyEvent* event) override;
    // A row's level and, for a folder, whether it is open, for assistive
    // technology.
    QString accessibleDescription(int row) const override;
    void onLButtonDown(QMouseEvent* event) override;
    void onDoubleClick(QPoint point) override;
    void onScroll(Qt::Orientation orientation) override;
    platform::LRESULT onEndLabelEdit(platform::ListLabelEdit& item) override;
    void onBeginDrag(int row, QPoint point) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Keys the control acts on before the list: Left, Right and Enter; true when the
    // key is used up.
    bool PreTranslateMessage(QKeyEvent* event);
    int measureItem() const override;
    void drawItem(QPainter& painter, const platform::ListDrawItem& item) override;

    void DrawConnectors(QPainter& painter, int32_t id, int row, const QRect& bounds);
    void changeEvent(QEvent* event) override;
    // The pens and brush of the lines and boxes, from the palette.
    void TakePaletteColours();

    int32_t m_hDB = 0;
    int32_t m_nLastBuiltId = -1;
    int32_t m_hView = 0;
    int m_nViewMode = 0;
    bool m_bSuppressSelNotify = false;
    platform::ImageList m_imageList;
    int m_cxImage = 0;
    int m_cyImage = 0;
    int m_nCurColumn = 0;
    int m_nDragRow = -1;
    int m_nDropRow = -1;
    bool m_bDragging = false;
    QPen m_penLines;
    QPen m_penBoxBorder;
    QPen m_penSign;
    QBrush m_brushBox;
    const platform::ImageList* m_hSmallImages = nullptr;

private:
    static int32_t OnTreeBuildNode(int32_t parentId, int32_t id, int32_t level, int32_t position,
                                   void* context);
    void TreeBuild(int32_t id);
    void OpenFolderByKey(int row);
    void CloseFolderByKey(int row);
    // Moves focus and selection to the row, as the arrow keys do.
    void GoToRow(int row);
    // Opens or closes a folder row as a box click does; true when a hook let it happen.
    bool ToggleRow(int32_t id, int row);
    void UpdateRow(int row);
    // The view's children of `id` (kind -1) with the library's lastFirst and terminate
    // flags; the terminating -1 is not among them. False on failure.
    bool ChildList(int32_t id, int32_t lastFirst, int32_t terminate,
                   std::vector<int32_t>& children) const;
    // How many nodes of `kind` lie below `id` (all levels or only its own).
    int32_t CountChildren(int32_t id, int32_t allLevels, int32_t kind) const;
    int AskDelete(const QString& question, bool withCancel);
    // Builds every row below the root again from the library.
    void RebuildRows();
    // After the table refused to delete `id`: its rows as the table still has them,
    // the node open again when it was, and its row selected.
    void RestoreNodeRows(int32_t id, bool wasOpen);
    void MoveCurrentColumn(int step);

    // Dragging.
    void OnDragMouseMove(const QMouseEvent* event);
    void OnDragTimer();
    void OnDrop(bool ctrl);
    void CancelDrag();
    int DropRowAt(QPoint point) const;
    void SetDropHighlight(int row);
    bool InScrollBand(int y) const;

    QTimer m_dragTimer; // timer 1: scrolling and opening while dragging
    QPoint m_dragPoint; // where the mouse was last seen while dragging

    bool m_bCreated = false;
};
