#pragma once
// A table for spreadsheets: named columns with a type each, and rows of
// cells. Amounts are cents, dates yyyymmdd, integers plain numbers; each of
// them a number in the cell, a text column's cell a text, an empty cell
// nothing.

#include "calc/cent_schedule.h"
#include "register/asset.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

enum class ColumnType { Text, Amount, Date, Integer };

struct TableColumn {
    std::string name;
    ColumnType type = ColumnType::Text;
    bool mayBeEmpty = false;   // a cell of this column may be empty
    bool mayBeMissing = false; // a file read in may lack the whole column
};

using TableCell = std::variant<std::monostate, std::string, std::int64_t>;

inline TableCell TextCell(std::string text) {
    return text;
}
inline TableCell AmountCell(Cents cents) {
    return std::int64_t{cents};
}
inline TableCell DateCell(RegisterDay day) {
    return std::int64_t{day};
}
inline TableCell IntegerCell(std::int64_t value) {
    return value;
}

using TableRow = std::vector<TableCell>;

struct Table {
    std::vector<TableColumn> columns;
    std::vector<TableRow> rows;
};
