#include "recordstore/list_edit_ctrl.h"

#include "platform/control_id.h"
#include "platform/list_types.h"
#include "platform/messages.h"

#include <QAbstractScrollArea>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Keys the dialog around the list must never see while the editor has the focus.
bool keptFromDialog(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return true;
    default:
        return event->modifiers() & Qt::ControlModifier;
    }
}

// The area in which the list shows its rows.
QWidget* clientArea(QWidget* list) {
    auto* scrollArea = qobject_cast<QAbstractScrollArea*>(list);
    return scrollArea ? scrollArea->viewport() : list;
}

} // namespace

CListEditCtrl::CListEditCtrl(int row, int column, const QString& text)
    : m_nRow(row), m_nColumn(column), m_strText(text) {}

bool CListEditCtrl::Create(Qt::Alignment alignment, const QRect& rect, QWidget* list, int id) {
    if (!list)
        return false;
    m_pList = list;
    setParent(clientArea(list));
    platform::setControlId(this, id);
    setFrame(true);
    setAlignment(alignment | Qt::AlignVCenter);
    setGeometry(rect);
    setFont(list->font());
    setText(m_strText);
    show();
    setFocus(Qt::OtherFocusReason);
    setCursorPosition(0);
    deselect();
    return true;
}

bool CListEditCtrl::event(QEvent* event) {
    // Window shortcuts (Ctrl combinations, Escape) give way to the editor.
    if (event->type() == QEvent::ShortcutOverride &&
        keptFromDialog(static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void CListEditCtrl::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        m_bCancelled = true;
        EndEdit();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit();
        break;
    default: {
        const QString before = text();
        QLineEdit::keyPressEvent(event);
        if (!event->text().isEmpty() && text() != before)
            Widen();
        break;
    }
    }
    // The editor keeps every key it is given. One it has no use for (Up, Down,
    // PageUp, PageDown, a function key) would otherwise go on to the list below,
    // which would move its selection or scroll the editor out of sight.
    event->accept();
}

void CListEditCtrl::Widen() {
    QWidget* area = parentWidget();
    if (!area || !m_pList)
        return;
    const int needed = QFontMetrics(m_pList->font()).horizontalAdvance(text()) + 5;
    QStyleOptionFrame option;
    initStyleOption(&option);
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    const int client = width() - frame;
    if (needed <= client)
        return;
    const int right = std::min(x() + needed + frame, area->width());
    if (right > x() + width())
        resize(right - x(), height());
}

void CListEditCtrl::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // The edit's own context menu takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason)
        EndEdit();
}

void CListEditCtrl::EndEdit() {
    if (m_bEnded)
        return;
    m_bEnded = true;
    const QString current = text();
    const QByteArray utf8 = current.toUtf8();
    if (m_pList) {
        platform::ListEndLabelEdit info;
        info.hdr.hwndFrom = m_pList;
        info.hdr.idFrom = platform::controlId(this);
        info.hdr.code = platform::kLvnEndLabelEdit;
        info.item.row = m_nRow;
        info.item.subItem = m_nColumn;
        info.item.text = m_bCancelled ? nullptr : utf8.constData();
        info.item.textMax = static_cast<int>(current.size());
        platform::sendNotify(m_pList->parentWidget(),
                             static_cast<platform::WPARAM>(platform::controlId(m_pList)),
                             &info.hdr);
    }
    // Ended by a key, the focus goes back to the list rather than to a neighbour.
    if (hasFocus() && m_pList)
        m_pList->setFocus(Qt::OtherFocusReason);
    hide();
    deleteLater();
}
