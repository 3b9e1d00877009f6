#include "register/export/csv_writer.h"

#include "register/export/amount_format.h"
#include "register/export/atomic_file.h"

#include <optional>

namespace {

std::string Field(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        quoted += c;
        if (c == '"')
            quoted += '"';
    }
    return quoted + "\"";
}

// The text of a cell, or nothing when it does not fit the column.
std::optional<std::string> CellText(const TableCell& cell, ColumnType type) {
    if (std::holds_alternative<std::monostate>(cell))
        return std::string();
    if (type == ColumnType::Text) {
        if (const auto* text = std::get_if<std::string>(&cell))
            return Field(*text);
        return std::nullopt;
    }
    const auto* number = std::get_if<std::int64_t>(&cell);
    if (!number)
        return std::nullopt;
    switch (type) {
    case ColumnType::Amount:
        return FormatCentsWithComma(*number);
    case ColumnType::Date:
        if (*number < 0 || *number > 99991231 || !IsValidDay(static_cast<RegisterDay>(*number)))
            return std::nullopt;
        return FormatDayGerman(static_cast<RegisterDay>(*number));
    default:
        return std::to_string(*number);
    }
}

} // namespace

CsvFile MakeCsv(const Table& table) {
    CsvFile file;
    std::string bytes = "\xEF\xBB\xBF";
    for (size_t c = 0; c < table.columns.size(); ++c)
        bytes += (c ? ";" : "") + Field(table.columns[c].name);
    bytes += "\r\n";
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const TableRow& row = table.rows[r];
        const std::string where = "Zeile " + std::to_string(r + 1) + " der Tabelle";
        if (row.size() != table.columns.size()) {
            file.errors.push_back(where + " hat " + std::to_string(row.size()) + " Zellen, " +
                                  std::to_string(table.columns.size()) + " erwartet.");
            continue;
        }
        for (size_t c = 0; c < row.size(); ++c) {
            const std::optional<std::string> text = CellText(row[c], table.columns[c].type);
            if (!text)
                file.errors.push_back(where + ", Spalte \"" + table.columns[c].name +
                                      "\": der Wert passt nicht zur Spalte.");
            else
                bytes += (c ? ";" : "") + *text;
        }
        bytes += "\r\n";
    }
    if (file.errors.empty())
        file.bytes = std::move(bytes);
    return file;
}

std::vector<std::string> ExportCsv(const std::string& path, const Table& table) {
    CsvFile file = MakeCsv(table);
    if (file.errors.empty())
        if (std::string error = WriteFileAtomically(path, file.bytes); !error.empty())
            file.errors.push_back(error);
    return file.errors;
}
