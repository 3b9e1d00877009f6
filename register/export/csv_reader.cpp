#include "register/export/csv_reader.h"

#include "platform/regular_file.h"
#include "register/export/amount_format.h"

#include <optional>

namespace {

struct Record {
    int line = 0;
    std::vector<std::string> fields;
    std::string error; // empty when the record was read
};

// Splits the input into records; keeps the line numbers.
class RecordReader {
public:
    explicit RecordReader(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return pos_ >= bytes_.size(); }

    Record next() {
        Record record;
        record.line = line_;
        std::string field;
        bool quoted = false;
        while (true) {
            if (pos_ >= bytes_.size()) {
                record.fields.push_back(std::move(field));
                return record;
            }
            const char c = bytes_[pos_];
            if (c == '"' && field.empty() && !quoted) {
                quoted = true;
                ++pos_;
                if (!readQuoted(field)) {
                    record.error = "Anführungszeichen ohne Ende";
                    pos_ = bytes_.size();
                    return record;
                }
                // After the closing quote: a separator or the end of the line.
                if (pos_ < bytes_.size() && bytes_[pos_] != ';' && bytes_[pos_] != '\n' &&
                    !(bytes_[pos_] == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n'))
                    return fail(record, "Zeichen nach dem schließenden Anführungszeichen");
                continue;
            }
            if (c == ';') {
                record.fields.push_back(std::move(field));
                field.clear();
                quoted = false;
                ++pos_;
                if (record.fields.size() > kMaxCsvColumns)
                    return fail(record, "mehr als " + std::to_string(kMaxCsvColumns) + " Felder");
                continue;
            }
            if (c == '\n' || (c == '\r' && pos_ + 1 < bytes_.size() && bytes_[pos_ + 1] == '\n')) {
                pos_ += c == '\r' ? 2 : 1;
                ++line_;
                record.fields.push_back(std::move(field));
                return record;
            }
            if (quoted)
                return fail(record, "Zeichen nach dem schließenden Anführungszeichen");
            if (c == '"')
                return fail(record,
                            "Anführungszeichen mitten in einem Feld ohne Anführungszeichen");
            if (c == '\r')
                return fail(record, "Wagenrücklauf ohne Zeilenvorschub");
            field += c;
            ++pos_;
            if (field.size() > kMaxCsvFieldBytes)
                return fail(record,
                            "Feld länger als " + std::to_string(kMaxCsvFieldBytes) + " Bytes");
        }
    }

private:
    // Reads up to the closing quote; false when there is none.
    bool readQuoted(std::string& field) {
        while (pos_ < bytes_.size()) {
            const char c = bytes_[pos_++];
            if (c == '"') {
                if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
                    field += '"';
                    ++pos_;
                    continue;
                }
                return true;
            }
            if (c == '\n')
                ++line_;
            field += c;
            if (field.size() > kMaxCsvFieldBytes) {
                // Too long: the record is given up up to the end of the input.
                return false;
            }
        }
        return false;
    }

    // Gives up the record: skips to the end of its line.
    Record& fail(Record& record, std::string reason) {
        record.error = std::move(reason);
        const size_t lf = bytes_.find('\n', pos_);
        pos_ = lf == std::string_view::npos ? bytes_.size() : lf + 1;
        ++line_;
        return record;
    }

    std::string_view bytes_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(const std::string& text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0u) != 0x80u)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        i += length;
    }
    return true;
}

std::string Shown(const std::string& text) {
    if (text.size() <= 40)
        return text;
    // Reserved first: GCC 12 sees a false bound on the short-string buffer.
    std::string shown;
    shown.reserve(44);
    shown.append(text.data(), 40);
    shown.append("...");
    return shown;
}

// Reads `text` into `cell` by `column`'s type; false with the reason when it
// does not fit. (An out parameter: GCC 12 warns falsely on an optional variant.)
bool ReadCell(const std::string& text, const TableColumn& column, TableCell& cell,
              std::string& reason) {
    if (text.empty()) {
        if (column.mayBeEmpty) {
            cell = std::monostate{};
            return true;
        }
        reason = "Spalte \"" + column.name + "\" ist leer";
        return false;
    }
    switch (column.type) {
    case ColumnType::Text:
        for (char c : text)
            if ((static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') ||
                c == 0x7F) {
                reason = "Spalte \"" + column.name + "\" enthält ein Steuerzeichen";
                return false;
            }
        cell = text;
        return true;
    case ColumnType::Amount:
        if (const std::optional<Cents> cents = ParseCentsWithComma(text)) {
            cell = AmountCell(*cents);
            return true;
        }
        reason =
            "Spalte \"" + column.name + "\": \"" + Shown(text) + "\" ist kein Betrag wie 1234,56";
        return false;
    case ColumnType::Date:
        if (const std::optional<RegisterDay> day = ParseDayGerman(text)) {
            cell = DateCell(*day);
            return true;
        }
        reason =
            "Spalte \"" + column.name + "\": \"" + Shown(text) + "\" ist kein Datum TT.MM.JJJJ";
        return false;
    case ColumnType::Integer: {
        const bool negative = text.front() == '-';
        const std::string digits = negative ? text.substr(1) : text;
        if (!digits.empty() && digits.size() <= 18 &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            const std::int64_t value = std::stoll(digits);
            cell = IntegerCell(negative ? -value : value);
            return true;
        }
        reason = "Spalte \"" + column.name + "\": \"" + Shown(text) + "\" ist keine ganze Zahl";
        return false;
    }
    }
    return false;
}

// The expected column of each header field; problems for a header that does
// not fit.
std::optional<std::vector<size_t>> ReadHeader(const Record& header,
                                              const std::vector<TableColumn>& expected,
                                              std::vector<CsvProblem>& problems) {
    if (!header.error.empty()) {
        problems.push_back({header.line, "Kopfzeile: " + header.error});
        return std::nullopt;
    }
    std::vector<size_t> order;
    std::vector<bool> seen(expected.size(), false);
    for (const std::string& name : header.fields) {
        size_t index = 0;
        while (index < expected.size() && expected[index].name != name)
            ++index;
        if (index == expected.size()) {
            problems.push_back({header.line, "unbekannte Spalte \"" + Shown(name) + "\""});
            continue;
        }
        if (seen[index])
            problems.push_back({header.line, "Spalte \"" + name + "\" steht zweimal da"});
        seen[index] = true;
        order.push_back(index);
    }
    for (size_t i = 0; i < expected.size(); ++i)
        if (!seen[i] && !expected[i].mayBeMissing)
            problems.push_back({header.line, "Spalte \"" + expected[i].name + "\" fehlt"});
    if (!problems.empty())
        return std::nullopt;
    return order;
}

} // namespace

CsvReadResult ReadCsvTable(std::string_view bytes, const std::vector<TableColumn>& expected) {
    CsvReadResult result;
    if (bytes.size() > kMaxCsvBytes) {
        result.problems.push_back({0, "Die Datei ist größer als 32 MiB."});
        return result;
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    RecordReader reader(bytes);
    if (reader.atEnd()) {
        result.problems.push_back({0, "Die Datei ist leer."});
        return result;
    }
    const Record header = reader.next();
    for (const std::string& name : header.fields)
        if (!IsValidUtf8(name)) {
            result.problems.push_back({header.line, "Kopfzeile ist kein UTF-8"});
            return result;
        }
    const std::optional<std::vector<size_t>> order = ReadHeader(header, expected, result.problems);
    if (!order)
        return result;
    result.headerRead = true;
    while (!reader.atEnd()) {
        const Record record = reader.next();
        if (record.error.empty() && record.fields.size() == 1 && record.fields[0].empty())
            continue; // a blank line
        if (result.rows.size() >= kMaxCsvRows) {
            result.problems.push_back(
                {record.line, "mehr als " + std::to_string(kMaxCsvRows) + " Zeilen"});
            break;
        }
        std::string reason = record.error;
        if (reason.empty() && record.fields.size() != order->size())
            reason = std::to_string(order->size()) + " Felder erwartet, " +
                     std::to_string(record.fields.size()) + " gefunden";
        TableRow row(expected.size());
        for (size_t i = 0; reason.empty() && i < record.fields.size(); ++i) {
            const std::string& text = record.fields[i];
            const TableColumn& column = expected[(*order)[i]];
            if (!IsValidUtf8(text)) {
                reason = "Spalte \"" + column.name + "\" ist kein UTF-8";
                break;
            }
            ReadCell(text, column, row[(*order)[i]], reason);
        }
        if (!reason.empty()) {
            result.problems.push_back({record.line, std::move(reason)});
            continue;
        }
        result.rows.push_back(std::move(row));
        result.rowLines.push_back(record.line);
    }
    return result;
}

CsvReadResult ReadCsvFile(const std::string& path, const std::vector<TableColumn>& expected) {
    const std::optional<std::string> bytes = platform::ReadRegularFile(path.c_str(), kMaxCsvBytes);
    if (!bytes) {
        CsvReadResult result;
        result.problems.push_back(
            {0, path + " ist keine lesbare reguläre Datei von höchstens 32 MiB."});
        return result;
    }
    return ReadCsvTable(*bytes, expected);
}
