#pragma once
// Amounts and tables of the register's command line: text with German
// separators, CSV (BOM, ';', decimal comma, CR LF), and JSON amounts as
// strings with a point and two decimals.

#include "register/asset.h"

#include <string>
#include <vector>

// 123456 → "1.234,56" (text) or "1234,56" (CSV) or "1234.56" (JSON).
std::string GermanAmount(Cents cents);
std::string CsvAmount(Cents cents);
std::string JsonAmount(Cents cents);
// 20250910 → "10.09.2025".
std::string GermanDay(RegisterDay day);

// Columns aligned under their headings; `rightAligned[c]` for figures.
std::string AlignedTable(const std::vector<std::string>& headings,
                         const std::vector<std::vector<std::string>>& rows,
                         const std::vector<bool>& rightAligned);
std::string CsvTable(const std::vector<std::string>& headings,
                     const std::vector<std::vector<std::string>>& rows);
