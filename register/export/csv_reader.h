#pragma once
// Reads a table in the dialect the CSV writer writes (a takeover from a
// spreadsheet): strict about content, bounded in size. The first line names
// the columns, in any order; each row that cannot be read is reported with
// its line number and reason, the others are read.

#include "register/export/csv_table.h"

#include <string>
#include <string_view>
#include <vector>

// Larger inputs are refused whole; longer fields and more rows are errors.
constexpr size_t kMaxCsvBytes = 32 * 1024 * 1024;
constexpr size_t kMaxCsvRows = 100000;
constexpr size_t kMaxCsvFieldBytes = 4096;
constexpr size_t kMaxCsvColumns = 256;

struct CsvProblem {
    int line = 0;       // from 1, where the record starts; 0 for the file as a whole
    std::string reason; // German
};

struct CsvReadResult {
    std::vector<TableRow> rows; // cells in the order of the expected columns
    std::vector<int> rowLines;  // the line each row starts on
    std::vector<CsvProblem> problems;
    bool headerRead = false; // false: the file was refused as a whole
};

// Reads `bytes` (UTF-8, with or without byte order mark; lines ending in
// CR LF or LF; fields quoted as RFC 4180 has them) against the `expected`
// columns. The header must name every column that may not be missing, each
// once, and no other. Blank lines are skipped. A cell is read by its column's
// type: amounts with a decimal comma and at most two decimals, dates
// TT.MM.JJJJ, integers as digits with an optional minus.
CsvReadResult ReadCsvTable(std::string_view bytes, const std::vector<TableColumn>& expected);

// The same for a regular file of at most kMaxCsvBytes.
CsvReadResult ReadCsvFile(const std::string& path, const std::vector<TableColumn>& expected);
