// libFuzzer target: the spreadsheet CSV reader on any bytes. Every row it
// reads has cells of its columns' types, and written back and read again it
// is the same row.
#include "fuzz/fuzz_files.h"
#include "register/export/csv_reader.h"
#include "register/export/csv_writer.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

const std::vector<TableColumn>& Columns() {
    static const std::vector<TableColumn> columns = {
        {"Inventar", ColumnType::Text, true, true},  {"Bezeichnung", ColumnType::Text},
        {"Anschaffung", ColumnType::Date},           {"Betrag", ColumnType::Amount},
        {"Jahre", ColumnType::Integer, false, true}, {"Buchwert", ColumnType::Amount, true},
    };
    return columns;
}

bool CellFits(const TableCell& cell, const TableColumn& column) {
    if (std::holds_alternative<std::monostate>(cell))
        return column.mayBeEmpty || column.mayBeMissing;
    return (column.type == ColumnType::Text) == std::holds_alternative<std::string>(cell);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CsvReadResult read =
        ReadCsvTable(std::string_view(reinterpret_cast<const char*>(data), size), Columns());
    fuzz::check(read.rows.size() == read.rowLines.size());
    fuzz::check(read.headerRead || read.rows.empty());
    for (const CsvProblem& problem : read.problems)
        fuzz::check(!problem.reason.empty() && problem.line >= 0);
    if (read.rows.empty())
        return 0;
    for (const TableRow& row : read.rows) {
        fuzz::check(row.size() == Columns().size());
        for (size_t c = 0; c < row.size(); ++c)
            fuzz::check(CellFits(row[c], Columns()[c]));
    }
    const CsvFile written = MakeCsv({Columns(), read.rows});
    fuzz::check(written.errors.empty());
    // Written, a column the input lacked stands there with empty cells.
    std::vector<TableColumn> writtenColumns = Columns();
    for (TableColumn& column : writtenColumns)
        column.mayBeEmpty = column.mayBeEmpty || column.mayBeMissing;
    const CsvReadResult again = ReadCsvTable(written.bytes, writtenColumns);
    fuzz::check(again.problems.empty() && again.rows == read.rows);
    return 0;
}
