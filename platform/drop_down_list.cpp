#include "platform/drop_down_list.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace platform {

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    // Some styles open a menu over the box that grows to the screen's height;
    // the list below the box is the one a template describes.
    setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
}

void DropDownList::showPopup() {
    QComboBox::showPopup();
    QAbstractItemView* list = view();
    QWidget* popup = list->window();
    if (m_droppedHeight <= 0 || popup == window() || count() == 0)
        return;

    const QRect box(mapToGlobal(QPoint(0, 0)), size());
    const QRect desk = screen()->availableGeometry();
    // What the popup adds around the rows: frames, margins and, when the rows
    // do not all fit, the scroll bar.
    const int frameWidth =
        popup->width() - list->viewport()->width() -
        (list->verticalScrollBar()->isVisible() ? list->verticalScrollBar()->width() : 0);
    const int frameHeight = popup->height() - list->viewport()->height();
    const int rowsHeight = list->sizeHintForRow(0) * count();

    int height = std::min(m_droppedHeight - box.height(), rowsHeight + frameHeight);
    const int below = desk.bottom() - box.bottom();
    const int above = box.top() - desk.top();
    const bool opensBelow = height <= below || below >= above;
    height = std::min(height, opensBelow ? below : above);

    const bool scrolls = rowsHeight > height - frameHeight;
    const int scrollBar =
        scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list) : 0;
    const int width = std::min(
        std::max(box.width(), list->sizeHintForColumn(0) + frameWidth + scrollBar), desk.width());
    const int left = std::clamp(box.left(), desk.left(), desk.right() + 1 - width);
    const int top = opensBelow ? box.bottom() + 1 : box.top() - height;
    popup->setGeometry(left, top, width, height);
    list->scrollTo(list->currentIndex());
}

void DropDownList::hidePopup() {
    QComboBox::hidePopup();
    m_sinceClosed.start();
}

bool DropDownList::listOpenOrJustClosed() const {
    return (view() && view()->isVisible()) ||
           (m_sinceClosed.isValid() && m_sinceClosed.elapsed() < kClosingKeyEchoMs);
}

} // namespace platform
