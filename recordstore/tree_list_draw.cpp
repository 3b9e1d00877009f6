// Painting of a tree row: row height, picture, connector lines, expand box, text.
#include "recordstore/tree_list_ctrl.h"

#include "recordstore/tree_line_colours.h"

#include "recordstore/expand_box.h"
#include "recordstore/fit_text.h"
#include "recordstore/kalmir_dll.h"

#include <QPainter>

namespace {

constexpr int kTextBufferSize = 260;

// Lines leave out their end point, as the platform draws them.
void verticalLine(QPainter& painter, int x, int y1, int y2) {
    if (y2 > y1)
        painter.drawLine(x, y1, x, y2 - 1);
    else if (y2 < y1)
        painter.drawLine(x, y1, x, y2 + 1);
}

void horizontalLine(QPainter& painter, int y, int x1, int x2) {
    if (x2 > x1)
        painter.drawLine(x1, y, x2 - 1, y);
    else if (x2 < x1)
        painter.drawLine(x1, y, x2 + 1, y);
}

} // namespace

int CTreeListCtrl::measureItem() const {
    const QFontMetrics metrics(font());
    return metrics.height() + metrics.leading() + 9;
}

int CTreeListCtrl::GetItemImage(int32_t id) {
    if (id == kRootId)
        return 3;
    if (id == kNoId)
        return 0;
    if (!IsCategory(id))
        return 2;
    if (IsCollapsed(id))
        return 1;
    if (HasChildren(id))
        return 0;
    // Open without children: shown closed, and stored closed.
    const int32_t closed = 0;
    if (g_kalmirDll.m_bLoaded == 1)
        g_kalmirDll.KALMIR_SetCategoryInfo(m_hDB, id, nullptr, &closed, nullptr, 0, 0, nullptr, 0,
                                           0);
    return 1;
}

void CTreeListCtrl::drawItem(QPainter& painter, const platform::ListDrawItem& item) {
    if (!m_hSmallImages)
        m_hSmallImages = smallImageList();
    if (!m_hSmallImages)
        return;
    const int row = item.row;
    const QRect& r = item.rect;
    const QString text = itemText(row, 0, kTextBufferSize);
    int picture = itemImage(row);
    const int32_t id = static_cast<int32_t>(itemData(row));
    const unsigned state = itemState(row, ~0u);
    const int level = GetItemLevel(id);

    const QPalette::ColorGroup group = QPalette::Active;
    const bool selected = state & platform::kStateSelected;
    const QColor background =
        palette().color(group, selected ? QPalette::Highlight : QPalette::Base);
    const QColor foreground =
        palette().color(group, selected ? QPalette::HighlightedText : QPalette::Text);

    const int wanted = GetItemImage(id);
    if (wanted != -1 && wanted != picture) {
        setItemImage(row, wanted);
        picture = wanted;
    }

    QRect bounds;
    itemRect(row, platform::ItemRectKind::Bounds, bounds);
    const int columnWidth0 = listColumnWidth(0);
    const int w = m_cxImage;
    const int h = m_cyImage;
    const int pictureLeft = bounds.left() + level * w;
    const int q = (r.height() - h) / 2;
    const int pictureTop = r.top() + r.height() - h - q;
    const int visibleWidth = columnWidth0 - pictureLeft;
    if (visibleWidth > 0) {
        const QColor blend = (state & platform::kStateDropHilited)
                                 ? palette().color(group, QPalette::Highlight)
                                 : QColor();
        m_hSmallImages->draw(painter, picture, pictureLeft, pictureTop, std::min(visibleWidth, w),
                             blend);
        DrawConnectors(painter, id, row, bounds);
    }

    const int restLeft = std::min(r.left() + (level + 1) * w + 2, columnWidth0);
    painter.fillRect(QRect(QPoint(restLeft, r.top()), QPoint(r.right(), r.bottom())),
                     palette().color(group, QPalette::Base));

    // No state image list is set on this control, so there is no state picture.

    QRect label;
    itemRect(row, platform::ItemRectKind::Label, label);
    const QFontMetrics metrics(font());
    const QString fitted = FitText(metrics, text, label.width(), 4);
    const int textWidth = metrics.horizontalAdvance(fitted);
    painter.fillRect(QRect(label.left(), label.top(), textWidth + 4, label.height()), background);
    painter.setPen(foreground);
    painter.setFont(font());
    painter.drawText(QRect(label.left() + 2, label.top(), textWidth + 2, label.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, fitted);
}

void CTreeListCtrl::DrawConnectors(QPainter& painter, int32_t id, int row, const QRect& bounds) {
    const int w = m_cxImage;
    const int h = m_cyImage;
    const int top = bounds.top();
    const int bottom = bounds.top() + bounds.height();
    const int level = GetItemLevel(id);
    const int midY = top + ((bottom - h - top) >> 1) + (w >> 1);
    const int half = w >> 1;
    const int columnWidth0 = listColumnWidth(0);
    const bool kids = HasChildren(id);
    const bool closed = IsCollapsed(id);

    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(m_penLines);
    std::vector<int32_t> children;
    for (int32_t node = id;;) {
        const int32_t parent = GetParentId(node);
        if (parent == kNoId)
            break;
        // Last child first: the first sibling or ancestor sibling met decides.
        if (!ChildList(parent, 1, 1, children))
            break;
        for (int32_t child : children) {
            const int childRow = GetItemRow(child);
            const int childLevel = GetItemLevel(child);
            const int x = bounds.left() + childLevel * w - half;
            if (childRow < row && childLevel < level)
                break;
            if (childRow == row && childLevel == level) {
                verticalLine(painter, x, top, midY);
                horizontalLine(painter, midY, x, std::min(x + half, columnWidth0));
                break;
            }
            if (childRow > row && childLevel == level) {
                horizontalLine(painter, midY, x, std::min(x + half, columnWidth0));
                verticalLine(painter, x, top, bottom);
                break;
            }
            if (childRow > row && childLevel < level) {
                verticalLine(painter, x, top, bottom);
                break;
            }
        }
        node = parent;
    }

    if (kids) {
        const CExpandBox box(bounds, level, w, h);
        const QRect& rect = box.Rect();
        painter.fillRect(rect, m_brushBox);
        painter.setPen(m_penBoxBorder);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        const int cx = box.CenterX();
        const int cy = box.CenterY();
        painter.setPen(m_penSign);
        if (closed) {
            verticalLine(painter, cx, cy - 2, cy + 3);
            horizontalLine(painter, cy, cx - 2, cx + 3);
        } else {
            horizontalLine(painter, cy, cx - 2, cx + 3);
            painter.setPen(m_penLines);
            const int q = (bottom - top - h) / 2;
            verticalLine(painter, cx + w, top + h + q, bottom);
        }
    }
}

void CTreeListCtrl::TakePaletteColours() {
    const TreeLineColours colours = TreeLineColoursFor(palette());
    m_penLines = QPen(colours.lines, 0);
    m_penBoxBorder = QPen(colours.boxBorder, 0);
    m_penSign = QPen(colours.sign, 0);
    m_brushBox = QBrush(colours.boxFill);
}

void CTreeListCtrl::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        TakePaletteColours();
    platform::ListCtrl::changeEvent(event);
}
