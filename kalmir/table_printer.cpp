#include "kalmir/table_printer.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>

namespace kalmir {

namespace {

QString printedText(const FieldDefinition& column, const QString& text) {
    if (column.numberKind == NumberKind::Percentage && !text.isEmpty() && !text.endsWith('%'))
        return text + QStringLiteral(" %");
    return text;
}

Qt::Alignment alignmentOf(const FieldDefinition& column) {
    switch (column.align) {
    case FieldAlign::Right:
        return Qt::AlignRight | Qt::AlignVCenter;
    case FieldAlign::Centre:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case FieldAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

bool TablePrinter::printWithDialog(const QString& creator) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setCreator(creator);
    printer.setDocName(m_job.title);
    // Printed to a file, the page goes to "<title>.pdf" in the home folder
    // unless the user names another; without a name the dialog would propose
    // the start directory or, away from X11, a folder alone. The format goes
    // back to the printer's, so that the dialog still offers a printer first.
    printer.setOutputFileName(QDir::home().filePath(m_job.title + QStringLiteral(".pdf")));
    printer.setOutputFormat(QPrinter::NativeFormat);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(QStringLiteral("Drucken: %1").arg(m_job.title));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    return paint(printer);
}

bool TablePrinter::printToPdf(const QString& path, const QString& creator) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setCreator(creator);
    printer.setDocName(m_job.title);
    printer.setPageSize(QPageSize(QPageSize::A4));
    return paint(printer);
}

bool TablePrinter::paint(QPrinter& printer) {
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const QRect area(0, 0, page.width(), page.height());

    QFont bodyFont(QStringLiteral("DejaVu Sans"), 9);
    QFont headingFont = bodyFont;
    headingFont.setBold(true);
    QFont titleFont(QStringLiteral("DejaVu Sans"), 14, QFont::Bold);
    painter.setFont(bodyFont);
    const QFontMetrics body(bodyFont, &printer);
    const QFontMetrics heading(headingFont, &printer);
    const QFontMetrics title(titleFont, &printer);
    const int lineHeight = body.height() * 13 / 10;
    const int gap = body.averageCharWidth() * 2;

    // Column widths from the widest text, scaled down when the page is too narrow.
    const int columnCount = static_cast<int>(m_job.columns.size());
    QVector<int> widths(columnCount, 0);
    for (int c = 0; c < columnCount; ++c) {
        widths[c] = heading.horizontalAdvance(QString::fromStdString(m_job.columns[c].heading));
        for (const auto& row : m_job.rows)
            widths[c] = std::max(
                widths[c], body.horizontalAdvance(printedText(m_job.columns[c], row.value(c))));
        widths[c] += gap;
    }
    int total = 0;
    for (int w : widths)
        total += w;
    if (total > area.width() && total > 0)
        for (int& w : widths)
            w = static_cast<int>(static_cast<long long>(w) * area.width() / total);

    const QStringList headLines =
        m_job.headLines.isEmpty() ? QStringList() : m_job.headLines.split(QLatin1Char('\n'));
    // A head line too long for the page wraps; nothing of it is cut.
    QVector<int> headLineHeights;
    int headLinesHeight = headLines.isEmpty() ? 0 : lineHeight / 2;
    for (const QString& line : headLines) {
        const int wrapped =
            body.boundingRect(QRect(0, 0, area.width(), area.height()), Qt::TextWordWrap, line)
                .height();
        const int lines = std::max(1, (wrapped + body.height() - 1) / body.height());
        headLineHeights.push_back(lines * lineHeight);
        headLinesHeight += headLineHeights.back();
    }
    const int headerHeight = title.height() * 2 + headLinesHeight + lineHeight * 3 / 2;
    const int footerHeight = lineHeight * 2;
    const int linesPerPage =
        std::max(1, (area.height() - headerHeight - footerHeight) / lineHeight);
    const int rowCount = static_cast<int>(m_job.rows.size());
    int pageCount = std::max(1, (rowCount + linesPerPage - 1) / linesPerPage);
    // The last line goes below the last row, or onto a page of its own when the
    // last page is full.
    const int rowsArea = linesPerPage * lineHeight;
    // The last line stands out: bold, in a frame with a margin of half a line.
    const int frameMargin = lineHeight / 2;
    const QRect lastLineBounds =
        m_job.lastLine.isEmpty()
            ? QRect()
            : heading.boundingRect(QRect(0, 0, area.width() - 2 * frameMargin, rowsArea),
                                   Qt::TextWordWrap, m_job.lastLine);
    const int lastLineHeight =
        m_job.lastLine.isEmpty() ? 0 : lastLineBounds.height() + 2 * frameMargin + lineHeight / 2;
    const int rowsOnLastPage = rowCount - (pageCount - 1) * linesPerPage;
    if (lastLineHeight > 0 && rowsOnLastPage * lineHeight + lastLineHeight > rowsArea)
        ++pageCount;
    const QString date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    for (int pageIndex = 0; pageIndex < pageCount; ++pageIndex) {
        if (pageIndex > 0 && !printer.newPage())
            return false;
        int y = 0;
        painter.setFont(titleFont);
        painter.drawText(QRect(0, y, area.width(), title.height()), Qt::AlignLeft, m_job.title);
        y += title.height() * 2;
        if (!headLines.isEmpty()) {
            painter.setFont(bodyFont);
            for (qsizetype i = 0; i < headLines.size(); ++i) {
                painter.drawText(QRect(0, y, area.width(), headLineHeights[i]),
                                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, headLines[i]);
                y += headLineHeights[i];
            }
            y += lineHeight / 2;
        }
        painter.setFont(headingFont);
        int x = 0;
        for (int c = 0; c < columnCount; ++c) {
            painter.drawText(QRect(x, y, widths[c] - gap / 2, lineHeight),
                             alignmentOf(m_job.columns[c]),
                             heading.elidedText(QString::fromStdString(m_job.columns[c].heading),
                                                Qt::ElideRight, widths[c] - gap / 2));
            x += widths[c];
        }
        y += lineHeight;
        painter.drawLine(0, y, area.width(), y);
        y += lineHeight / 2;
        painter.setFont(bodyFont);
        const int first = pageIndex * linesPerPage;
        for (int r = first; r < std::min(rowCount, first + linesPerPage); ++r) {
            x = 0;
            for (int c = 0; c < columnCount; ++c) {
                const QString text = printedText(m_job.columns[c], m_job.rows[r].value(c));
                painter.drawText(QRect(x, y, widths[c] - gap / 2, lineHeight),
                                 alignmentOf(m_job.columns[c]),
                                 body.elidedText(text, Qt::ElideRight, widths[c] - gap / 2));
                x += widths[c];
            }
            y += lineHeight;
        }
        if (pageIndex == pageCount - 1 && lastLineHeight > 0) {
            const QRect frame(0, y + lineHeight / 2, area.width(), lastLineHeight - lineHeight / 2);
            painter.drawRect(frame);
            painter.setFont(headingFont);
            painter.drawText(frame.adjusted(frameMargin, frameMargin, -frameMargin, -frameMargin),
                             Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_job.lastLine);
            painter.setFont(bodyFont);
        }
        const int footerY = area.height() - lineHeight;
        painter.drawLine(0, footerY - lineHeight / 2, area.width(), footerY - lineHeight / 2);
        painter.drawText(QRect(0, footerY, area.width(), lineHeight), Qt::AlignLeft, date);
        painter.drawText(QRect(0, footerY, area.width(), lineHeight), Qt::AlignRight,
                         QStringLiteral("Seite %1 von %2").arg(pageIndex + 1).arg(pageCount));
    }
    return painter.end();
}

} // namespace kalmir
