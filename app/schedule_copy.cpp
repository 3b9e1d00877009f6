#include "app/schedule_copy.h"

#include "platform/list_ctrl.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

namespace {

// The list writes figures with a point and without thousands marks; a German
// spreadsheet reads them as numbers with a comma.
QString spreadsheetCell(QString text) {
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

QString ScheduleClipboardText(const platform::ListCtrl& list, const std::vector<int>& rows) {
    const int columns = list.columnCount();
    QStringList lines;
    QStringList headings;
    for (int column = 0; column < columns; ++column)
        headings << list.model()->headerData(column, Qt::Horizontal).toString();
    lines << headings.join(QLatin1Char('\t'));
    std::vector<int> chosen = rows;
    if (chosen.empty())
        for (int row = 0; row < list.itemCount(); ++row)
            chosen.push_back(row);
    for (int row : chosen) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << spreadsheetCell(list.itemText(row, column));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

ScheduleCopier::ScheduleCopier(platform::ListCtrl* list)
    : QObject(list), m_list(list), m_viewport(list->viewport()) {
    m_list->setSingleSelection(false);
    m_list->installEventFilter(this);
    // A right click reaches the list through its viewport.
    m_viewport->installEventFilter(this);
}

void ScheduleCopier::copyToClipboard() const {
    std::vector<int> rows;
    for (int row = m_list->nextSelectedItem(-1); row >= 0; row = m_list->nextSelectedItem(row))
        rows.push_back(row);
    QGuiApplication::clipboard()->setText(ScheduleClipboardText(*m_list, rows));
}

bool ScheduleCopier::eventFilter(QObject* watched, QEvent* event) {
    // Compared by address only: while the list is destroyed its events still
    // pass here, when it is no longer a whole list.
    if (watched != m_list && watched != m_viewport)
        return false;
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        copyToClipboard();
        return true;
    }
    if (event->type() == QEvent::ContextMenu) {
        auto* menu = new QMenu(m_list);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(QStringLiteral("&Kopieren"), this, &ScheduleCopier::copyToClipboard)
            ->setShortcut(QKeySequence::Copy);
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return false;
}
