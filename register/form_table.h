#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TaxForm { Euer, Aveuer }; // Anlage EÜR, Anlage AVEÜR

// One field of a tax form in a range of form years: which of the register's
// figures (`key`) goes into which Kennzahl and line.
struct FormField {
    TaxForm form = TaxForm::Euer;
    int fromYear = 0;
    int toYear = 0;
    std::string key; // e.g. "euer.afa_beweglich", "aveuer.kfz.afa"
    int kennzahl = 0;
    int line = 0; // 0: not known
    std::string label;
    bool checked = false; // by the official form, or two independent sources
    std::string source;
};

struct FormTable {
    std::vector<FormField> fields;
};

// Reads the form table (tab-separated, '#' comments, a heading line first).
// Bounded: a text above 1 MiB, more than 10,000 lines or a field above 2,000
// characters is refused. A malformed line, or a key given twice for one form
// year, returns nothing and names the line in `error`.
std::optional<FormTable> ParseFormTable(std::string_view text, std::string* error);

// The fields valid for the form year `year`, in the order of the table.
std::vector<const FormField*> FieldsOfYear(const FormTable& table, int year);

// The table shipped with the program (data/formulare.tsv), read once; empty
// if it were malformed.
const FormTable& ShippedFormTable();

extern const std::string_view kShippedFormTableText;
