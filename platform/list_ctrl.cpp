#include "platform/list_ctrl.h"

#include "platform/image_list.h"
#include "platform/list_owner_draw_delegate.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleHints>
#include <algorithm>

namespace platform {

ListCtrl::ListCtrl(QWidget* parent)
    : QTreeView(parent), m_model(new ListModel(this, this)),
      m_ownerDrawDelegate(new ListOwnerDrawDelegate(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(0);
    setAllColumnsShowFocus(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    header()->setSectionsClickable(false);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ListCtrl::notifySelectionChange);
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ListCtrl::notifyFocusChange);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { onScroll(Qt::Vertical); });
    connect(horizontalScrollBar(), &QScrollBar::actionTriggered, this,
            [this] { onScroll(Qt::Horizontal); });
}

ListCtrl::~ListCtrl() = default;

void ListCtrl::setExtendedStyle(unsigned style) {
    m_extendedStyle = style;
    setSelectionBehavior((style & kFullRowSelect) ? QAbstractItemView::SelectRows
                                                  : QAbstractItemView::SelectItems);
    viewport()->update();
}

void ListCtrl::setOwnerDrawFixed(bool ownerDraw) {
    m_ownerDraw = ownerDraw;
    setItemDelegate(ownerDraw ? m_ownerDrawDelegate : nullptr);
    if (ownerDraw)
        setSelectionBehavior(QAbstractItemView::SelectRows);
    doItemsLayout();
}

void ListCtrl::setSingleSelection(bool single) {
    setSelectionMode(single ? QAbstractItemView::SingleSelection
                            : QAbstractItemView::ExtendedSelection);
}

void ListCtrl::setColumnHeaderVisible(bool visible) {
    header()->setVisible(visible);
}

void ListCtrl::insertColumn(int index, const QString& heading, Qt::Alignment alignment) {
    m_model->insertListColumn(index, heading, alignment);
}

bool ListCtrl::deleteColumn(int index) {
    return m_model->removeListColumn(index);
}

void ListCtrl::setListColumnWidth(int index, int width) {
    if (width == kAutoSizeUseHeader && index == columnCount() - 1) {
        int used = 0;
        for (int i = 0; i < index; ++i)
            used += columnWidth(i);
        const int rest = viewport()->width() - used;
        const int headingWidth =
            header()->fontMetrics().horizontalAdvance(
                m_model->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString()) +
            12;
        setColumnWidth(index, std::max(rest, headingWidth));
        return;
    }
    setColumnWidth(index, width);
}

int ListCtrl::listColumnWidth(int index) const {
    return index >= 0 && index < columnCount() ? columnWidth(index) : 0;
}

std::vector<int> ListCtrl::columnOrderArray() const {
    std::vector<int> order;
    for (int position = 0; position < header()->count(); ++position)
        order.push_back(header()->logicalIndex(position));
    return order;
}

bool ListCtrl::setColumnOrderArray(const std::vector<int>& order) {
    if (static_cast<int>(order.size()) != header()->count())
        return false;
    for (int position = 0; position < static_cast<int>(order.size()); ++position) {
        const int column = order[static_cast<size_t>(position)];
        if (column < 0 || column >= header()->count())
            return false;
        header()->moveSection(header()->visualIndex(column), position);
    }
    return true;
}

int ListCtrl::orderToIndex(int order) const {
    if (order < 0 || order >= header()->count())
        return -1;
    return header()->logicalIndex(order);
}

int ListCtrl::insertItem(int row, const QString& text) {
    ListItem item;
    item.text = text;
    return insertItem(row, item);
}

int ListCtrl::insertItem(int row, const ListItem& item) {
    return m_model->insertItem(row, item);
}

bool ListCtrl::deleteItem(int row) {
    return m_model->deleteItem(row);
}

void ListCtrl::deleteAllItems() {
    m_model->deleteAllItems();
}

void ListCtrl::setItemText(int row, int column, const QString& text) {
    if (m_model->setText(row, column, text))
        onItemChanged(ListItemChange{row, kChangedText, 0, 0});
}

bool ListCtrl::setItemData(int row, std::intptr_t value) {
    if (!m_model->setItemData(row, value))
        return false;
    onItemChanged(ListItemChange{row, kChangedData, 0, 0});
    return true;
}

bool ListCtrl::setItemImage(int row, int image) {
    if (!m_model->setImage(row, image))
        return false;
    onItemChanged(ListItemChange{row, kChangedImage, 0, 0});
    return true;
}

unsigned ListCtrl::itemState(int row, unsigned mask) const {
    if (!validRow(row))
        return 0;
    unsigned state = m_model->extraState(row);
    if (selectionModel()->rowIntersectsSelection(row, {}))
        state |= kStateSelected;
    if (currentIndex().isValid() && currentIndex().row() == row)
        state |= kStateFocused;
    return state & mask;
}

bool ListCtrl::setItemState(int row, unsigned state, unsigned mask) {
    if (row == -1) {
        for (int r = 0; r < itemCount(); ++r)
            setItemState(r, state, mask);
        return true;
    }
    if (!validRow(row))
        return false;
    if (mask & kStateSelected) {
        const auto command =
            (state & kStateSelected) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect;
        selectionModel()->select(rowIndex(row), command | QItemSelectionModel::Rows);
    }
    if (mask & kStateFocused) {
        if (state & kStateFocused)
            selectionModel()->setCurrentIndex(rowIndex(row), QItemSelectionModel::NoUpdate);
        else if (currentIndex().row() == row)
            selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    const unsigned extraMask = mask & ~(kStateSelected | kStateFocused);
    if (extraMask) {
        const unsigned oldExtra = m_model->extraState(row);
        const unsigned newExtra = (oldExtra & ~extraMask) | (state & extraMask);
        if (newExtra != oldExtra) {
            m_model->setExtraState(row, newExtra);
            const unsigned now = itemState(row, ~0u);
            onItemChanged(ListItemChange{row, kChangedState, now ^ (newExtra ^ oldExtra), now});
        }
    }
    return true;
}

int ListCtrl::nextSelectedItem(int after) const {
    int first = -1;
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        const int candidate = std::max(range.top(), after + 1);
        if (candidate <= range.bottom() && (first == -1 || candidate < first))
            first = candidate;
    }
    return first;
}

void ListCtrl::setSmallImageList(const ImageList* images) {
    m_smallImages = images;
    viewport()->update();
}

int ListCtrl::itemHeight() const {
    if (m_ownerDraw)
        return measureItem();
    if (itemCount() > 0)
        return rowHeight(rowIndex(0));
    return fontMetrics().height() + 4;
}

int ListCtrl::topIndex() const {
    return itemCount() == 0 ? 0 : verticalScrollBar()->value();
}

int ListCtrl::countPerPage() const {
    return std::max(1, viewport()->height() / std::max(1, itemHeight()));
}

int ListCtrl::columnLeft(int column) const {
    return header()->sectionViewportPosition(column);
}

bool ListCtrl::itemRect(int row, ItemRectKind kind, QRect& rect) const {
    if (!validRow(row))
        return false;
    const int h = itemHeight();
    const int top = (row - topIndex()) * h;
    const QRect bounds(-horizontalOffset(), top, header()->length(), h);
    const int column0Left = columnLeft(0);
    const int column0Right = column0Left + columnWidth(0);
    const int pictureWidth = m_smallImages ? m_smallImages->imageSize().width() : 0;
    const int iconLeft = std::min(column0Left + itemIndent(row) * pictureWidth, column0Right);
    const int iconRight = std::min(iconLeft + pictureWidth, column0Right);
    switch (kind) {
    case ItemRectKind::Bounds:
        rect = bounds;
        break;
    case ItemRectKind::Icon:
        rect = QRect(QPoint(iconLeft, top), QPoint(iconRight - 1, top + h - 1));
        break;
    case ItemRectKind::Label:
        rect = QRect(QPoint(iconRight, top), QPoint(column0Right - 1, top + h - 1));
        break;
    }
    return true;
}

bool ListCtrl::subItemRect(int row, int column, ItemRectKind kind, QRect& rect) const {
    if (!validRow(row) || column < 0 || column >= columnCount())
        return false;
    if (column == 0 && kind != ItemRectKind::Bounds)
        return itemRect(row, kind, rect);
    const int h = itemHeight();
    const int top = (row - topIndex()) * h;
    rect = QRect(columnLeft(column), top, columnWidth(column), h);
    return true;
}

ListHitTestInfo ListCtrl::subItemHitTest(QPoint point) const {
    ListHitTestInfo hit;
    hit.point = point;
    const int h = std::max(1, itemHeight());
    const int left = -horizontalOffset();
    const int right = left + header()->length();
    if (point.y() < 0)
        hit.flags |= kHitAbove;
    if (point.y() >= viewport()->height())
        hit.flags |= kHitBelow;
    if (point.x() < left)
        hit.flags |= kHitToLeft;
    if (point.x() >= right || point.x() >= viewport()->width())
        hit.flags |= kHitToRight;
    if (hit.flags)
        return hit;
    const int row = topIndex() + point.y() / h;
    const int column = header()->logicalIndexAt(point.x());
    if (!validRow(row) || column < 0) {
        hit.flags = kHitNowhere;
        return hit;
    }
    hit.row = row;
    hit.subItem = column;
    hit.flags = kHitNowhere;
    if (column == 0) {
        QRect icon, label;
        itemRect(row, ItemRectKind::Icon, icon);
        itemRect(row, ItemRectKind::Label, label);
        if (icon.contains(point))
            hit.flags = kHitOnIcon;
        else if (label.contains(point))
            hit.flags = kHitOnLabel;
    } else {
        hit.flags = kHitOnLabel;
    }
    return hit;
}

bool ListCtrl::ensureVisible(int row, bool partialOK) {
    if (!validRow(row))
        return false;
    executeDelayedItemsLayout();
    updateGeometries();
    const int h = std::max(1, itemHeight());
    const int height = viewport()->height();
    const int fully = std::max(1, height / h);
    const int shown = fully + (height % h ? 1 : 0);
    const int top = topIndex();
    if (row < top)
        verticalScrollBar()->setValue(row);
    else if (row >= top + fully && !(partialOK && row < top + shown))
        verticalScrollBar()->setValue(row - fully + 1);
    return true;
}

void ListCtrl::scrollTo(const QModelIndex& index, ScrollHint) {
    // Only vertically, and only as far as needed: the list never scrolls sideways
    // to follow the focus.
    if (index.isValid())
        ensureVisible(index.row(), false);
}

void ListCtrl::scrollList(int dx, int dy) {
    if (dx)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    if (dy) {
        executeDelayedItemsLayout();
        updateGeometries();
        verticalScrollBar()->setValue(verticalScrollBar()->value() +
                                      dy / std::max(1, itemHeight()));
    }
}

bool ListCtrl::reflectNotify(NotifyHeader* header, LRESULT& result) {
    if (header->code != kLvnEndLabelEdit)
        return false;
    result = onEndLabelEdit(reinterpret_cast<ListEndLabelEdit*>(header)->item);
    return true;
}

void ListCtrl::redrawItems(int first, int last) {
    if (first > last)
        std::swap(first, last);
    const int h = itemHeight();
    const int top = (first - topIndex()) * h;
    viewport()->update(QRect(0, top, viewport()->width(), (last - first + 1) * h));
}

void ListCtrl::updateNow(const QRect& rect) {
    if (updatesEnabled())
        viewport()->repaint(rect);
}

void ListCtrl::updateNow() {
    if (updatesEnabled())
        viewport()->repaint();
}

void ListCtrl::setRedraw(bool on) {
    setUpdatesEnabled(on);
}

QString ListCtrl::callbackText(int, int, int) const {
    return {};
}

void ListCtrl::onLButtonDblClk(QMouseEvent* event) {
    onDoubleClick(event->position().toPoint());
}

int ListCtrl::measureItem() const {
    return fontMetrics().height() + 4;
}

void ListCtrl::drawItem(QPainter&, const ListDrawItem&) {}

void ListCtrl::defaultLButtonDown(QMouseEvent* event) {
    m_pressPassedOn = true;
    m_dragStarted = false;
    m_pressPoint = event->position().toPoint();
    m_dragCandidateRow = subItemHitTest(m_pressPoint).row;
    QTreeView::mousePressEvent(event);
}

void ListCtrl::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const {
    if (m_ownerDraw) {
        QStyleOptionViewItem rowOption(option);
        rowOption.rect =
            QRect(-horizontalOffset(), option.rect.top(), header()->length(), option.rect.height());
        m_ownerDrawDelegate->paint(painter, rowOption, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
    if (!(m_extendedStyle & kGridLines))
        return;
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    int x = -horizontalOffset();
    for (int column = 0; column < columnCount(); ++column) {
        x += columnWidth(column);
        painter->drawLine(x - 1, option.rect.top(), x - 1, option.rect.bottom());
    }
    painter->restore();
}

bool ListCtrl::isSecondPressOfDoubleClick(const QMouseEvent* event) {
    // On a real display the second press of a double click arrives as a press and
    // then once more as a double click; the platform's list sees only the latter.
    const QPoint delta = event->position().toPoint() - m_lastPressPos;
    const bool isDouble =
        !m_lastPressWasDouble && m_lastPressTime != 0 &&
        event->timestamp() - m_lastPressTime <
            static_cast<unsigned long>(QGuiApplication::styleHints()->mouseDoubleClickInterval()) &&
        delta.manhattanLength() <= QGuiApplication::styleHints()->mouseDoubleClickDistance();
    m_lastPressTime = event->timestamp();
    m_lastPressPos = event->position().toPoint();
    m_lastPressWasDouble = isDouble;
    return isDouble;
}

void ListCtrl::mousePressEvent(QMouseEvent* event) {
    InputStateBatch batch(*this);
    m_pressPassedOn = false;
    if (event->button() != Qt::LeftButton) {
        m_pressPassedOn = true;
        QTreeView::mousePressEvent(event);
        return;
    }
    if (isSecondPressOfDoubleClick(event))
        return;
    onLButtonDown(event);
}

void ListCtrl::mouseReleaseEvent(QMouseEvent* event) {
    InputStateBatch batch(*this);
    if (m_pressPassedOn)
        QTreeView::mouseReleaseEvent(event);
    m_pressPassedOn = false;
    m_dragCandidateRow = -1;
    m_dragStarted = false;
}

void ListCtrl::mouseMoveEvent(QMouseEvent* event) {
    InputStateBatch batch(*this);
    if (event->buttons() == Qt::NoButton) {
        QTreeView::mouseMoveEvent(event);
        return;
    }
    if (!m_pressPassedOn || m_dragStarted)
        return;
    if (m_dragCandidateRow == -1) {
        QTreeView::mouseMoveEvent(event); // from empty space: selecting by dragging
        return;
    }
    // A press on a row waits, as the platform's list does, until the mouse has moved
    // far enough to make it a drag; it never selects by dragging.
    if ((event->position().toPoint() - m_pressPoint).manhattanLength() <
        QGuiApplication::styleHints()->startDragDistance())
        return;
    m_dragStarted = true;
    onBeginDrag(m_dragCandidateRow, m_pressPoint);
}

void ListCtrl::mouseDoubleClickEvent(QMouseEvent* event) {
    InputStateBatch batch(*this);
    if (event->button() != Qt::LeftButton) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    m_lastPressWasDouble = true;
    onLButtonDblClk(event);
}

void ListCtrl::keyPressEvent(QKeyEvent* event) {
    InputStateBatch batch(*this);
    if (onOwnKey(event)) {
        event->accept();
        return;
    }
    if (m_cellNavigation && !(event->modifiers() & ~Qt::KeypadModifier) &&
        (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right)) {
        moveCurrentCell(event->key() == Qt::Key_Left ? -1 : +1);
        event->accept();
        return;
    }
    const int code = listKeyDownCode(event);
    if (code)
        onKeyDown(code);
    // The keypad operators open and close branches in Qt's tree view and start an
    // item search; a list does neither.
    if (code == kVkAdd || code == kVkSubtract || code == kVkMultiply) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

bool ListCtrl::moveCurrentCell(int step) {
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return false;
    const int visual = header()->visualIndex(current.column()) + step;
    if (visual < 0 || visual >= columnCount())
        return false;
    const QModelIndex next = current.sibling(current.row(), header()->logicalIndex(visual));
    selectionModel()->setCurrentIndex(next, QItemSelectionModel::NoUpdate);
    scrollTo(next);
    return true;
}

void ListCtrl::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (m_cellNavigation && !currentIndex().isValid() && itemCount() > 0)
        selectionModel()->setCurrentIndex(m_model->index(0, 0), QItemSelectionModel::NoUpdate);
}

void ListCtrl::notifySelectionChange(const QItemSelection& selected,
                                     const QItemSelection& deselected) {
    if (m_model->removingRows())
        return;
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    for (const QItemSelectionRange& range : deselected)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows)
        notifyState(row, kStateSelected);
}

void ListCtrl::notifyFocusChange(const QModelIndex& current, const QModelIndex& previous) {
    if (m_model->removingRows())
        return;
    if (previous.isValid() && previous.row() != current.row())
        notifyState(previous.row(), kStateFocused);
    if (current.isValid() && (!previous.isValid() || previous.row() != current.row()))
        notifyState(current.row(), kStateFocused);
}

void ListCtrl::notifyState(int row, unsigned changedBits) {
    if (!validRow(row))
        return;
    const unsigned now = itemState(row, ~0u);
    if (m_inputDepth == 0) {
        onItemChanged(ListItemChange{row, kChangedState, now ^ changedBits, now});
        return;
    }
    const QModelIndex index = rowIndex(row);
    const bool known = std::any_of(m_pendingStates.begin(), m_pendingStates.end(),
                                   [&index](const PendingState& p) { return p.index == index; });
    if (!known)
        m_pendingStates.push_back({index, now ^ changedBits});
}

void ListCtrl::deliverPendingStates() {
    std::vector<ListItemChange> changes;
    for (const PendingState& pending : m_pendingStates) {
        if (!pending.index.isValid())
            continue; // the row went away while the input was handled
        const int row = pending.index.row();
        const unsigned now = itemState(row, ~0u);
        if (now != pending.stateBefore)
            changes.push_back(ListItemChange{row, kChangedState, pending.stateBefore, now});
    }
    m_pendingStates.clear();
    std::sort(changes.begin(), changes.end(),
              [](const ListItemChange& a, const ListItemChange& b) { return a.row < b.row; });
    if (!changes.empty())
        onItemStatesChanged(changes);
}

void ListCtrl::onItemStatesChanged(const std::vector<ListItemChange>& changes) {
    for (const ListItemChange& change : changes)
        onItemChanged(change);
}

} // namespace platform
