#pragma once

#include <QObject>
#include <QString>

#include <vector>

namespace platform {
class ListCtrl;
}

// The schedule's rows as a spreadsheet takes them: the column headings, then
// one line per row, cells separated by tabs, figures with a decimal comma and
// no thousands points. `rows` empty means all rows.
QString ScheduleClipboardText(const platform::ListCtrl& list, const std::vector<int>& rows);

// Lets the user copy the schedule list: Ctrl+C and the context menu's
// "Kopieren" put the selected rows (all rows when none is selected) with their
// headings on the clipboard. Rows may be selected with Ctrl and Shift.
class ScheduleCopier : public QObject {
    Q_OBJECT
public:
    // Watches `list`, which owns this object.
    explicit ScheduleCopier(platform::ListCtrl* list);

    void copyToClipboard() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::ListCtrl* m_list;
    QWidget* m_viewport; // the list's, where right clicks arrive
};
