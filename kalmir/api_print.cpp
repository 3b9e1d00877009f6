// KALMIR_PrintTable: gathers the records and field definitions and hands them to the
// printer, with the dialog or straight into the PDF file of the "PrintToFile" option.

#include "kalmir/kalmir.h"
#include "kalmir/last_error.h"
#include "kalmir/library_options.h"
#include "kalmir/table_printer.h"
#include "kalmir/table_registry.h"

using namespace kalmir;

namespace {

PrintJob collectJob(Table& table, const char* title, int32_t base) {
    PrintJob job;
    job.title = QString::fromUtf8(title ? title : "");
    const NodeTree& tree = table.tree();
    for (const auto& definition : table.fieldDefinitions())
        job.columns.push_back(definition);
    std::vector<int32_t> records;
    int32_t highestField = -1;
    for (int32_t n : tree.descendantsOf(base))
        if (!tree.isCategory(n))
            records.push_back(n);
    std::vector<std::vector<std::pair<int32_t, std::string>>> texts;
    texts.reserve(records.size());
    for (int32_t n : records) {
        texts.push_back(table.file().fieldTexts(tree.idAt(n)));
        for (const auto& [field, text] : texts.back())
            highestField = std::max(highestField, field);
    }
    if (job.columns.isEmpty()) {
        // Without definitions every written field is printed under its number.
        for (int32_t f = 0; f <= highestField; ++f) {
            FieldDefinition column;
            column.index = f;
            column.heading = "Feld " + std::to_string(f);
            job.columns.push_back(column);
        }
    }
    for (const auto& recordTexts : texts) {
        QStringList row;
        for (const auto& column : job.columns) {
            QString value;
            for (const auto& [field, text] : recordTexts)
                if (field == column.index)
                    value = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
            row.push_back(value);
        }
        job.rows.push_back(row);
    }
    return job;
}

} // namespace

extern "C" {

int32_t KALMIR_PrintTable(int32_t hDB, const char* title, int32_t /*parentWindow*/, int32_t /*r1*/,
                          int32_t /*r2*/, int32_t /*r3*/, int32_t categoryId) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return 0;
    table->refreshIfChangedElsewhere();
    const int32_t base = table->indexOf(categoryId == -1 ? NodeTree::kRootId : categoryId);
    if (base < 0 || !table->tree().isCategory(base))
        return fail(KALMIR_ERROR_INVALID_ID, 0);
    const auto& options = LibraryOptions::instance();
    PrintJob job = collectJob(*table, title, base);
    job.lastLine = QString::fromUtf8(options.value(kOptionPrintLastLine).c_str());
    job.headLines = QString::fromUtf8(options.value(kOptionPrintHeadLines).c_str());
    TablePrinter printer(std::move(job));
    const QString creator = QString::fromUtf8(options.applicationName.c_str());
    const std::string pdfPath = options.value(kOptionPrintToFile);
    const bool printed = pdfPath.empty()
                             ? printer.printWithDialog(creator)
                             : printer.printToPdf(QString::fromUtf8(pdfPath.c_str()), creator);
    if (!printed)
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return 1;
}

} // extern "C"
