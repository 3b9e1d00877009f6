#pragma once
// A list control in report mode over Qt's item views: rows with item data, indent,
// picture and state bits under a header of columns; bounds and label rectangles,
// sub-item hit test, ensure-visible, scrolling, single or multiple selection, and
// owner drawing of whole rows through a delegate. Notifications that the platform's
// list sends to its owner are virtual operations a derived control overrides.

#include "platform/list_model.h"
#include "platform/list_types.h"

#include <QPersistentModelIndex>
#include <QTreeView>
#include <vector>

namespace platform {

class ImageList;
class ListOwnerDrawDelegate;

class ListCtrl : public QTreeView, protected ListTextSource, public NotifyReflector {
    Q_OBJECT
public:
    // Extended style bits.
    static constexpr unsigned kGridLines = 0x1;
    static constexpr unsigned kFullRowSelect = 0x20;

    // Column width that fills the rest of the control's width.
    static constexpr int kAutoSizeUseHeader = -2;

    explicit ListCtrl(QWidget* parent = nullptr);
    ~ListCtrl() override;

    // Styles.
    unsigned extendedStyle() const { return m_extendedStyle; }
    void setExtendedStyle(unsigned style);
    // Rows are painted by drawItem() and are measureItem() pixels high.
    void setOwnerDrawFixed(bool ownerDraw);
    // One selected row at most (the default), or several with Ctrl and Shift.
    void setSingleSelection(bool single);
    void setColumnHeaderVisible(bool visible);
    // Left and Right move the current cell within the row (the selection stays
    // the whole row), so that each cell is read with its column's heading; on
    // entering the list the current cell is shown.
    void setCellNavigation(bool on) { m_cellNavigation = on; }

    // Columns. `alignment` is requested for the column's texts; the first column
    // stays left-aligned whatever is requested, as the platform's list does.
    void insertColumn(int index, const QString& heading, Qt::Alignment alignment);
    bool deleteColumn(int index);
    int columnCount() const { return m_model->columnCount(); }
    void setListColumnWidth(int index, int width);
    int listColumnWidth(int index) const;
    Qt::Alignment columnFormat(int index) const { return m_model->columnAlignment(index); }
    // The columns' indexes from left to right as shown.
    std::vector<int> columnOrderArray() const;
    bool setColumnOrderArray(const std::vector<int>& order);
    // The index of the column shown at display position `order`, -1 for none.
    int orderToIndex(int order) const;

    // Rows.
    int itemCount() const { return m_model->rowCount(); }
    int insertItem(int row, const QString& text);
    int insertItem(int row, const ListItem& item);
    bool deleteItem(int row);
    void deleteAllItems();
    void setItemText(int row, int column, const QString& text);
    QString itemText(int row, int column) const { return m_model->text(row, column, 0); }
    // The text as read into a buffer of `bufferSize` characters with its end mark.
    QString itemText(int row, int column, int bufferSize) const {
        return m_model->text(row, column, bufferSize);
    }
    std::intptr_t itemData(int row) const { return m_model->itemData(row); }
    bool setItemData(int row, std::intptr_t value);
    int itemIndent(int row) const { return m_model->indent(row); }
    bool setItemIndent(int row, int indent) { return m_model->setIndent(row, indent); }
    int itemImage(int row) const { return m_model->image(row); }
    bool setItemImage(int row, int image);
    // State bits (ListItemState) of a row; row -1 sets them on every row.
    unsigned itemState(int row, unsigned mask) const;
    bool setItemState(int row, unsigned state, unsigned mask);
    // The first selected row after `after` (-1: from the top), or -1.
    int nextSelectedItem(int after) const;

    // Pictures: indent and picture column are measured in their width.
    void setSmallImageList(const ImageList* images);
    const ImageList* smallImageList() const { return m_smallImages; }

    // Geometry, in viewport coordinates.
    int itemHeight() const;
    bool itemRect(int row, ItemRectKind kind, QRect& rect) const;
    bool subItemRect(int row, int column, ItemRectKind kind, QRect& rect) const;
    ListHitTestInfo subItemHitTest(QPoint point) const;
    int topIndex() const;
    int countPerPage() const;
    // Scrolls vertically so that the row is visible (`partialOK`: partly is enough).
    bool ensureVisible(int row, bool partialOK);
    // Scrolls by dx pixels horizontally and dy pixels (whole rows) vertically.
    void scrollList(int dx, int dy);
    void redrawItems(int first, int last);
    // Repaints `rect` at once (when redraw is on).
    void updateNow(const QRect& rect);
    void updateNow();
    // Redraw off stops all painting until it is switched on again.
    void setRedraw(bool on);

    // QAbstractItemView
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Notifications about the list that its parent passes back to it.
    bool reflectNotify(NotifyHeader* header, LRESULT& result) override;

protected:
    // Notifications to a derived control.
    QString callbackText(int row, int column, int bufferSize) const override;
    // A key the derived control handles itself, before the list's own
    // handling; true when it did. Its state changes are told as a click's.
    virtual bool onOwnKey(QKeyEvent* /*event*/) { return false; }
    // The row's accessible description changed.
    void accessibleDescriptionChanged(int row) { m_model->accessibleDescriptionChanged(row); }
    virtual void onItemChanged(const ListItemChange&) {}
    // The state changes of one click or key press, told once the input is handled:
    // one change per row whose state differs from before. The default tells each
    // to onItemChanged.
    virtual void onItemStatesChanged(const std::vector<ListItemChange>& changes);
    virtual void onKeyDown(int /*virtualKey*/) {}
    virtual void onLButtonDown(QMouseEvent* event) { defaultLButtonDown(event); }
    virtual void onLButtonDblClk(QMouseEvent* event);
    virtual void onDoubleClick(QPoint /*point*/) {}
    virtual void onScroll(Qt::Orientation) {}
    // The end of an in-place edit of a cell; the answer is the notification's result.
    virtual LRESULT onEndLabelEdit(ListLabelEdit& /*item*/) { return 0; }
    // The left button was pressed on `row` and the mouse moved away with it held:
    // the user starts dragging the row. `point` is where the button went down.
    virtual void onBeginDrag(int /*row*/, QPoint /*point*/) {}
    virtual int measureItem() const;
    virtual void drawItem(QPainter& painter, const ListDrawItem& item);

    // The list's own handling of a left button press: selection and focus.
    void defaultLButtonDown(QMouseEvent* event);

    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    bool moveCurrentCell(int step);
    friend class ListOwnerDrawDelegate;

    bool validRow(int row) const { return row >= 0 && row < itemCount(); }
    QModelIndex rowIndex(int row) const { return m_model->index(row, 0); }
    int columnLeft(int column) const;
    bool isSecondPressOfDoubleClick(const QMouseEvent* event);
    void notifySelectionChange(const QItemSelection& selected, const QItemSelection& deselected);
    void notifyFocusChange(const QModelIndex& current, const QModelIndex& previous);
    void notifyState(int row, unsigned changedBits);
    void deliverPendingStates();

    // Qt moves the focus before the selection, so while an input is handled the
    // list would report rows in between states; their changes wait until it is done.
    class InputStateBatch {
    public:
        explicit InputStateBatch(ListCtrl& list) : m_list(list) { ++m_list.m_inputDepth; }
        ~InputStateBatch() {
            if (--m_list.m_inputDepth == 0)
                m_list.deliverPendingStates();
        }
        InputStateBatch(const InputStateBatch&) = delete;
        InputStateBatch& operator=(const InputStateBatch&) = delete;

    private:
        ListCtrl& m_list;
    };
    struct PendingState {
        QPersistentModelIndex index;
        unsigned stateBefore;
    };

    ListModel* m_model;
    ListOwnerDrawDelegate* m_ownerDrawDelegate;
    const ImageList* m_smallImages = nullptr;
    unsigned m_extendedStyle = 0;
    bool m_ownerDraw = false;
    bool m_pressPassedOn = false;
    int m_dragCandidateRow = -1; // the row a press hit, until the button is released
    bool m_dragStarted = false;  // that row is being dragged
    QPoint m_pressPoint;
    unsigned long m_lastPressTime = 0;
    QPoint m_lastPressPos;
    bool m_lastPressWasDouble = false;
    int m_inputDepth = 0;
    bool m_cellNavigation = false;
    std::vector<PendingState> m_pendingStates;
};

} // namespace platform
