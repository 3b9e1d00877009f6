#include "text/integer_edit.h"

#include "platform/locale_separators.h"
#include "platform/messages.h"
#include "text/edit_key_filter.h"
#include "text/number_format.h"
#include "text/window_number.h"

#include <QApplication>
#include <QFocusEvent>

#include <optional>

CIntegerEdit::CIntegerEdit(QWidget* parent) : platform::Edit(parent) {}

bool CIntegerEdit::acceptsKey(int code) const {
    const char separator = platform::localeDecimalSeparator();
    // Reading takes a comma as well as a point for the decimal mark, so both
    // keys reach the field whatever the locale's separator is.
    const bool decimalMark = code == static_cast<unsigned char>(separator) || code == ',';
    if (decimalMark)
        return m_nDecimals != 0;
    if (!IsEditKeyCode(code, separator))
        return false;
    if (code == '-' && !m_bAllowNegative)
        return false;
    return true;
}

void CIntegerEdit::takeInput() {
    const QString before = text();
    // A text whose thousands groups are broken ("1.23.4") stays as typed, for
    // the user to mend; every other text shows the number that was read.
    const std::optional<double> value = ReadWindowAmount(before.toStdString(), m_nDecimals);
    if (!(before.isEmpty() && m_bAllowEmpty) && value) {
        const QString after = QString::fromStdString(FormatNumber(*value, m_nDecimals, true));
        if (after != before)
            SetWindowNumber(*value, m_nDecimals, this);
    }
}

void CIntegerEdit::focusOutEvent(QFocusEvent* event) {
    platform::Edit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // a context menu opened over the field; the focus comes back
    takeInput();
    QWidget* next = QApplication::focusWidget();
    platform::sendMessageToParent(this, WM_INTEGEREDIT_LEAVE,
                                  reinterpret_cast<platform::WPARAM>(next == this ? nullptr : next),
                                  reinterpret_cast<platform::LPARAM>(this));
}
