#include "app/schedule_list_view.h"

#include "platform/list_ctrl.h"

#include <algorithm>

namespace {

Qt::Alignment toQt(ColumnAlignment alignment) {
    switch (alignment) {
    case ColumnAlignment::Right:
        return Qt::AlignRight;
    case ColumnAlignment::Centre:
        return Qt::AlignHCenter;
    case ColumnAlignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

} // namespace

void ScheduleListView::addGridLinesAndFullRowSelect() {
    m_list->setExtendedStyle(m_list->extendedStyle() | platform::ListCtrl::kGridLines |
                             platform::ListCtrl::kFullRowSelect);
}

int ScheduleListView::columnCount() const {
    return m_list->columnCount();
}

// The width a column needs for its heading and, in "Methode", for the longest
// method, in the list's own font, with the room a cell leaves on both sides.
int ScheduleListView::widthFor(const ScheduleColumn& column) const {
    if (column.width == kFillWidth)
        return platform::ListCtrl::kAutoSizeUseHeader;
    const QFontMetrics metrics = m_list->fontMetrics();
    const QString heading = QString::fromUtf8(column.heading);
    int widest = metrics.horizontalAdvance(heading);
    if (heading == QStringLiteral("Methode")) {
        for (WriteOffKind kind :
             {WriteOffKind::Schedule, WriteOffKind::Immediate, WriteOffKind::Pool}) {
            for (bool declining : {false, true}) {
                ScheduleRow row{};
                row.kind = kind;
                row.bDeclining = declining;
                widest = std::max(widest, metrics.horizontalAdvance(MethodText(row)));
            }
        }
    }
    return std::max(column.width, widest + 4 * metrics.averageCharWidth());
}

void ScheduleListView::insertColumn(int index, const ScheduleColumn& column) {
    m_list->insertColumn(index, QString::fromUtf8(column.heading), toQt(column.alignment));
    m_list->setListColumnWidth(index, widthFor(column));
}

void ScheduleListView::deleteAllRows() {
    m_list->deleteAllItems();
}

void ScheduleListView::appendRow(const ScheduleRowTexts& texts) {
    const int row = m_list->insertItem(m_list->itemCount(), QString::fromStdString(texts[0]));
    for (int column = 1; column < static_cast<int>(texts.size()); ++column)
        m_list->setItemText(row, column,
                            QString::fromStdString(texts[static_cast<size_t>(column)]));
}
