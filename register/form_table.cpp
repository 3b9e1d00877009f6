#include "register/form_table.h"

#include <charconv>

namespace {

constexpr std::size_t kMaxText = 1 << 20;
constexpr int kMaxLines = 10000;
constexpr std::size_t kMaxField = 2000;
constexpr std::size_t kColumns = 9;

std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (parts.size() <= kColumns) {
        const std::size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            break;
        start = tab + 1;
    }
    return parts;
}

std::optional<int> NumberIn(std::string_view text, int low, int high) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<FormField> ParseLine(std::string_view line, std::string* why) {
    const std::vector<std::string_view> parts = SplitTabs(line);
    if (parts.size() != kColumns) {
        *why = "erwartet " + std::to_string(kColumns) + " Spalten";
        return std::nullopt;
    }
    for (std::string_view part : parts)
        if (part.size() > kMaxField) {
            *why = "Feld zu lang";
            return std::nullopt;
        }
    FormField field;
    if (parts[0] == "EÜR")
        field.form = TaxForm::Euer;
    else if (parts[0] == "AVEÜR")
        field.form = TaxForm::Aveuer;
    else {
        *why = "unbekanntes Formular";
        return std::nullopt;
    }
    const std::optional<int> from = NumberIn(parts[1], 1990, 2999);
    const std::optional<int> to = NumberIn(parts[2], 1990, 2999);
    if (!from || !to || *to < *from) {
        *why = "ungültige Formularjahre";
        return std::nullopt;
    }
    field.fromYear = *from;
    field.toYear = *to;
    if (parts[3].empty()) {
        *why = "Feld fehlt";
        return std::nullopt;
    }
    field.key = parts[3];
    const std::optional<int> kennzahl = NumberIn(parts[4], 1, 9999);
    if (!kennzahl) {
        *why = "ungültige Kennzahl";
        return std::nullopt;
    }
    field.kennzahl = *kennzahl;
    if (!parts[5].empty()) {
        const std::optional<int> lineNumber = NumberIn(parts[5], 1, 999);
        if (!lineNumber) {
            *why = "ungültige Zeile";
            return std::nullopt;
        }
        field.line = *lineNumber;
    }
    field.label = parts[6];
    if (parts[7] == "ja")
        field.checked = true;
    else if (parts[7] != "nein") {
        *why = "Geprüft muss ja oder nein sein";
        return std::nullopt;
    }
    field.source = parts[8];
    if (field.source.empty()) {
        *why = "Quelle fehlt";
        return std::nullopt;
    }
    return field;
}

bool Overlaps(const FormField& a, const FormField& b) {
    return a.form == b.form && a.key == b.key && a.fromYear <= b.toYear && b.fromYear <= a.toYear;
}

} // namespace

std::optional<FormTable> ParseFormTable(std::string_view text, std::string* error) {
    if (text.size() > kMaxText) {
        *error = "Formulartabelle zu groß";
        return std::nullopt;
    }
    FormTable table;
    bool headingSeen = false;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        if (++lineNumber > kMaxLines) {
            *error = "Formulartabelle hat zu viele Zeilen";
            return std::nullopt;
        }
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        if (!headingSeen) {
            headingSeen = true;
            continue;
        }
        std::string why;
        std::optional<FormField> field = ParseLine(line, &why);
        if (!field) {
            *error = "Zeile " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        }
        for (const FormField& earlier : table.fields)
            if (Overlaps(earlier, *field)) {
                *error = "Zeile " + std::to_string(lineNumber) + ": Feld " + field->key +
                         " doppelt für dasselbe Formularjahr";
                return std::nullopt;
            }
        table.fields.push_back(std::move(*field));
    }
    return table;
}

std::vector<const FormField*> FieldsOfYear(const FormTable& table, int year) {
    std::vector<const FormField*> fields;
    for (const FormField& field : table.fields)
        if (field.fromYear <= year && year <= field.toYear)
            fields.push_back(&field);
    return fields;
}

const FormTable& ShippedFormTable() {
    static const FormTable table = [] {
        std::string error;
        std::optional<FormTable> parsed = ParseFormTable(kShippedFormTableText, &error);
        return parsed ? std::move(*parsed) : FormTable{};
    }();
    return table;
}
