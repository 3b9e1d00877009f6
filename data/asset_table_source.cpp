#include "data/asset_table_source.h"

#include "kalmir/table_fields.h"

#include <algorithm>
#include <array>
#include <map>
#include <sstream>

namespace {

const std::array<const char*, 7> kColumns = {"Nr",        "Bezeichnung", "Jahre", "Satz",
                                             "Bemerkung", "Beweglich",   "Beleg"};
const std::array<const char*, 3> kEvidenceLevels = {"belegt", "teilbelegt", "unbelegt"};

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts(1);
    for (char c : line) {
        if (c == '\t')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool IsDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// "5", "3.4.2.1": groups of digits joined by single dots.
bool IsOfficialNumber(const std::string& text) {
    std::istringstream groups(text);
    std::string group;
    int count = 0;
    while (std::getline(groups, group, '.')) {
        if (!IsDigits(group))
            return false;
        ++count;
    }
    return count > 0 && text.back() != '.';
}

bool IsNumberlessForm(const std::string& text) {
    return text.size() > 2 && text.front() == '(' && text.back() == ')' &&
           IsOfficialNumber(text.substr(1, text.size() - 2));
}

// 100 / years in percent, rounded half up at two decimals, as the source writes it.
std::string LinearRate(int years) {
    const int hundredths = (20000 + years) / (2 * years);
    const int cents = hundredths % 100;
    return std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") + std::to_string(cents);
}

std::string Quoted(const std::string& text) {
    return "„" + text + "“";
}

std::string EscapedExchangeText(const std::string& text, bool escapeSlash) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || (escapeSlash && c == '/'))
            out += '\\';
        out += c;
    }
    return out;
}

// The row's texts in the order of the table's fields.
std::array<const std::string*, asset_field::kCount> RecordFields(const AssetTableRow& row) {
    std::array<const std::string*, asset_field::kCount> fields{};
    fields[asset_field::kNumber] = &row.number;
    fields[asset_field::kName] = &row.name;
    fields[asset_field::kYears] = &row.years;
    fields[asset_field::kRate] = &row.rate;
    fields[asset_field::kRemark] = &row.remark;
    fields[asset_field::kMovable] = &row.movable;
    fields[asset_field::kEvidence] = &row.evidence;
    return fields;
}

std::string SectionOf(const AssetTableRow& row) {
    const std::string& path = row.parent.empty() ? row.number : row.parent;
    return path.substr(0, path.find('.'));
}

class SourceReader {
public:
    std::variant<AssetTableRows, AssetTableError> Read(std::istream& in) {
        std::string text;
        int line = 0;
        bool headerSeen = false;
        while (std::getline(in, text)) {
            ++line;
            if (!text.empty() && text.back() == '\r')
                text.pop_back();
            if (text.empty() || text[0] == '#')
                continue;
            std::string error =
                headerSeen ? ReadRow(line, SplitTabs(text)) : CheckHeader(SplitTabs(text));
            if (!error.empty())
                return AssetTableError{line, error};
            headerSeen = true;
        }
        if (!headerSeen)
            return AssetTableError{line, "Kopfzeile fehlt"};
        return std::move(m_rows);
    }

private:
    static std::string CheckHeader(const std::vector<std::string>& columns) {
        if (columns.size() == kColumns.size() &&
            std::equal(columns.begin(), columns.end(), kColumns.begin()))
            return {};
        std::string expected;
        for (const char* name : kColumns)
            expected += std::string(expected.empty() ? "" : " ") + name;
        return "Kopfzeile mit den Spalten " + expected + " (durch Tabulatoren getrennt) erwartet";
    }

    std::string ReadRow(int line, const std::vector<std::string>& columns) {
        if (columns.size() != kColumns.size())
            return std::to_string(kColumns.size()) + " Spalten erwartet, gefunden " +
                   std::to_string(columns.size());
        AssetTableRow row{line,       {},         {},         columns[1], columns[2],
                          columns[3], columns[4], columns[5], columns[6]};
        const std::string& nr = columns[0];
        if (IsNumberlessForm(nr))
            row.parent = nr.substr(1, nr.size() - 2);
        else if (IsOfficialNumber(nr))
            row.number = nr;
        else
            return "Nr " + Quoted(nr) + " ist weder eine Nummer wie 3.4.1 noch ein Abschnitt " +
                   "in Klammern wie (5)";
        if (row.name.empty())
            return "Bezeichnung fehlt";
        if (std::string error = CheckValues(row); !error.empty())
            return error;
        if (std::string error = Place(row); !error.empty())
            return error;
        m_rows.push_back(std::move(row));
        return {};
    }

    static std::string CheckValues(const AssetTableRow& row) {
        if (row.IsHeading()) {
            if (row.number.empty())
                return "eine Überschrift braucht eine Nummer; ein Anlagegut ohne Nummer braucht "
                       "Jahre";
            if (!row.rate.empty() || !row.movable.empty())
                return "Überschrift ohne Jahre darf weder Satz noch Beweglich haben";
        } else {
            if (!IsDigits(row.years) || row.years.size() > 3 || row.years[0] == '0')
                return "Jahre " + Quoted(row.years) + ": ganze Zahl von 1 bis 999 erwartet";
            const std::string rate = LinearRate(std::stoi(row.years));
            if (row.rate != rate)
                return "Satz " + Quoted(row.rate) + " passt nicht zu " + row.years +
                       " Jahren, erwartet " + rate;
            if (row.movable != "0" && row.movable != "1")
                return "Beweglich " + Quoted(row.movable) + ": 0 oder 1 erwartet";
        }
        for (const char* level : kEvidenceLevels)
            if (row.evidence == level)
                return {};
        return "Beleg " + Quoted(row.evidence) + ": belegt, teilbelegt oder unbelegt erwartet";
    }

    // Finds the heading above the row, which must come before it: the one a row
    // without number names in brackets, else the one whose number is the row's
    // number without its last group.
    std::string Place(AssetTableRow& row) {
        if (!row.number.empty()) {
            if (const auto it = m_seen.find(row.number); it != m_seen.end())
                return "Nummer " + row.number + " steht schon in Zeile " +
                       std::to_string(it->second.line);
            const auto dot = row.number.rfind('.');
            if (dot == std::string::npos && !row.IsHeading())
                return "Anlagegut " + row.number + " ohne Abschnitt";
            row.parent = dot == std::string::npos ? "" : row.number.substr(0, dot);
        }
        if (!row.parent.empty()) {
            const auto it = m_seen.find(row.parent);
            if (it == m_seen.end())
                return "keine Überschrift " + row.parent + " vor dieser Zeile";
            if (!it->second.heading)
                return row.parent + " ist ein Anlagegut, keine Überschrift";
        }
        if (!row.number.empty())
            m_seen[row.number] = Seen{row.line, row.IsHeading()};
        return {};
    }

    struct Seen {
        int line;
        bool heading;
    };
    std::map<std::string, Seen> m_seen; // by number
    AssetTableRows m_rows;
};

} // namespace

std::variant<AssetTableRows, AssetTableError> ReadAssetTableSource(std::istream& in) {
    return SourceReader().Read(in);
}

std::string AssetTableAsExchange(const AssetTableRows& rows) {
    std::map<std::string, std::string> categoryPath; // heading number -> exchange path
    std::ostringstream out;
    for (const auto& row : rows) {
        const std::string& parentPath = row.parent.empty() ? "" : categoryPath.at(row.parent);
        if (row.IsHeading()) {
            const std::string name = EscapedExchangeText(row.number + " " + row.name, true);
            categoryPath[row.number] = parentPath.empty() ? name : parentPath + "/" + name;
            out << parentPath << "\tK\t" << name;
        } else {
            out << parentPath << "\tE\t" << EscapedExchangeText(row.name, true);
        }
        for (const std::string* field : RecordFields(row))
            out << '\t' << EscapedExchangeText(*field, false);
        out << '\n';
    }
    return out.str();
}

std::string EvidenceCountTable(const AssetTableRows& rows) {
    using Counts = std::array<int, kEvidenceLevels.size()>;
    std::vector<std::pair<std::string, Counts>> sections; // "Nr Bezeichnung", in file order
    std::map<std::string, size_t> sectionIndex;
    Counts entries{};
    Counts headings{};
    for (const auto& row : rows) {
        if (row.IsHeading() && row.parent.empty()) {
            sectionIndex[row.number] = sections.size();
            sections.push_back({row.number + " " + row.name, {}});
        }
        size_t level = 0;
        while (row.evidence != kEvidenceLevels[level])
            ++level;
        if (row.IsHeading()) {
            ++headings[level];
        } else {
            ++entries[level];
            ++sections[sectionIndex.at(SectionOf(row))].second[level];
        }
    }
    std::ostringstream out;
    const auto line = [&out](const std::string& label, const Counts& counts) {
        out << "| " << label;
        int sum = 0;
        for (int count : counts) {
            out << " | " << count;
            sum += count;
        }
        out << " | " << sum << " |\n";
    };
    out << "| Abschnitt | belegt | teilbelegt | unbelegt | zusammen |\n"
        << "|---|--:|--:|--:|--:|\n";
    for (const auto& [label, counts] : sections)
        line(label, counts);
    line("**Anlagegüter zusammen**", entries);
    line("Überschriften", headings);
    return out.str();
}
