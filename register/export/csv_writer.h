#pragma once
// Writes a table as CSV for spreadsheets: UTF-8 with a byte order mark, ';'
// between fields, CR LF after each line, amounts with a decimal comma and no
// thousands separator, dates TT.MM.JJJJ, and quotes as RFC 4180 has them (a
// field with ';', '"' or a line break stands in quotes, inner quotes doubled).

#include "register/export/csv_table.h"

#include <string>
#include <vector>

struct CsvFile {
    std::string bytes;
    std::vector<std::string> errors; // German; no bytes when there is one
};

// Errors: a row with another number of cells than the table has columns, a
// cell whose kind does not fit its column's type, a date that does not exist.
CsvFile MakeCsv(const Table& table);

// Makes the file and replaces `path` with it atomically; the errors, or none.
std::vector<std::string> ExportCsv(const std::string& path, const Table& table);
