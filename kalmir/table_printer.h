#pragma once
// Prints the records of a table as a paginated list: title, column headings from the
// field definitions, one line per record, page number and date in the footer.

#include "kalmir/field_definition.h"

#include <QString>
#include <QStringList>
#include <QVector>

class QPrinter;

namespace kalmir {

struct PrintJob {
    QString title;
    QVector<FieldDefinition> columns;
    QVector<QStringList> rows; // one text per column
    QString lastLine;          // printed below the last row, wrapped and framed; may be empty
    QString headLines;         // printed under the title of every page, wrapped; may be empty
};

class TablePrinter {
public:
    explicit TablePrinter(PrintJob job) : m_job(std::move(job)) {}

    // Shows the print dialog (needs a QApplication); false when cancelled or failed.
    bool printWithDialog(const QString& creator);
    // Prints straight into a PDF file (needs a QGuiApplication).
    bool printToPdf(const QString& path, const QString& creator);

private:
    bool paint(QPrinter& printer);

    PrintJob m_job;
};

} // namespace kalmir
