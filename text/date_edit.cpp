#include "text/date_edit.h"

#include "platform/clock.h"
#include "platform/locale_separators.h"
#include "text/date.h"
#include "text/edit_key_filter.h"

#include <QFocusEvent>

CDBDateEdit::CDBDateEdit(QWidget* parent) : platform::Edit(parent) {}

bool CDBDateEdit::acceptsKey(int code) const {
    return IsEditKeyCode(code, platform::localeDateSeparator());
}

void CDBDateEdit::focusOutEvent(QFocusEvent* event) {
    platform::Edit::focusOutEvent(event);
    if (event->reason() == Qt::PopupFocusReason)
        return; // a context menu opened over the field; the focus comes back
    takeInput();
}

void CDBDateEdit::takeInput() {
    const platform::LocaleDateForm form = platform::localeDateForm();
    const auto today = platform::toLocalTime(platform::now());
    const int year = today ? today->tm_year + 1900 : 1970;
    const int month = today ? today->tm_mon + 1 : 1;
    const int day = today ? today->tm_mday : 1;
    // Whatever the locale, the field shows the day.month.year form that the
    // evaluation reads and the settings keep.
    const std::string typed =
        DayMonthYearText(text().toStdString(), form.separator, form.monthFirst);
    const std::string normalised = NormaliseDateText(typed, '.', year, month, day);
    setWindowText(QString::fromStdString(normalised));
}
