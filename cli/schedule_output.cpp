#include "cli/schedule_output.h"

#include <algorithm>

namespace {

// Display width of UTF-8 text: its code points (the headings and figures have
// no wide characters).
size_t displayWidth(const std::string& text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void appendPadded(std::string& out, const std::string& text, size_t width, ColumnAlignment align) {
    const size_t padding = width - displayWidth(text);
    const size_t left = align == ColumnAlignment::Right    ? padding
                        : align == ColumnAlignment::Centre ? padding / 2
                                                           : 0;
    out.append(left, ' ');
    out += text;
    out.append(padding - left, ' ');
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

} // namespace

std::string ScheduleAsTable(const std::vector<ScheduleRowTexts>& rows) {
    std::array<size_t, 6> widths{};
    for (size_t c = 0; c < widths.size(); ++c) {
        widths[c] = displayWidth(kScheduleColumns[c].heading);
        for (const ScheduleRowTexts& row : rows)
            widths[c] = std::max(widths[c], displayWidth(row[c]));
    }
    std::string out;
    const auto appendLine = [&](const auto& cellText, bool heading) {
        for (size_t c = 0; c < widths.size(); ++c) {
            if (c > 0)
                out += "  ";
            const ColumnAlignment align =
                heading ? ColumnAlignment::Left : kScheduleColumns[c].alignment;
            appendPadded(out, cellText(c), widths[c],
                         heading && c > 0 ? ColumnAlignment::Right : align);
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out.push_back('\n');
    };
    appendLine([](size_t c) { return std::string(kScheduleColumns[c].heading); }, true);
    for (const ScheduleRowTexts& row : rows)
        appendLine([&row](size_t c) { return row[c]; }, false);
    return out;
}

std::string ScheduleAsCsv(const std::vector<ScheduleRowTexts>& rows) {
    std::string out;
    for (size_t c = 0; c < kScheduleColumns.size(); ++c) {
        out += c > 0 ? ";" : "";
        out += kScheduleColumns[c].heading;
    }
    out.push_back('\n');
    for (const ScheduleRowTexts& row : rows) {
        for (size_t c = 0; c < row.size(); ++c) {
            out += c > 0 ? ";" : "";
            out += row[c];
        }
        out.push_back('\n');
    }
    return out;
}

namespace {

std::string hintsJsonArray(const std::vector<LawHint>& hints) {
    std::string out = "[";
    for (size_t h = 0; h < hints.size(); ++h) {
        out += h > 0 ? ",\n    {" : "\n    {";
        out += "\"text\": " + jsonString(hints[h].text) +
               ", \"quelle\": " + jsonString(hints[h].source) + "}";
    }
    out += hints.empty() ? "]" : "\n  ]";
    return out;
}

} // namespace

std::string ScheduleAsJson(const std::vector<ScheduleRowTexts>& rows,
                           const std::vector<LawHint>& hints,
                           const std::optional<std::string>& appliedRule) {
    std::string out = "{\n  \"plan\": [";
    for (size_t r = 0; r < rows.size(); ++r) {
        out += r > 0 ? ",\n    {" : "\n    {";
        for (size_t c = 0; c < kScheduleColumns.size(); ++c) {
            out += c > 0 ? ", " : "";
            out += jsonString(kScheduleColumns[c].heading) + ": " + jsonString(rows[r][c]);
        }
        out += "}";
    }
    out += rows.empty() ? "],\n" : "\n  ],\n";
    if (appliedRule)
        out += "  \"rechtsstand\": " + jsonString(*appliedRule) + ",\n";
    out += "  \"hinweise\": " + hintsJsonArray(hints) + "\n}\n";
    return out;
}

std::string HintsAsJson(const std::string& summary, const std::vector<LawHint>& hints) {
    return "{\n  \"rechtsstand\": " + jsonString(summary) +
           ",\n  \"hinweise\": " + hintsJsonArray(hints) + "\n}\n";
}

std::string HintsAsText(const std::string& summary, const std::vector<LawHint>& hints) {
    std::string out = summary + "\n";
    if (hints.empty())
        return out + "Keine Hinweise: der Plan entspricht dem Rechtsstand am Anschaffungstag.\n";
    for (const LawHint& hint : hints)
        out += hint.text + "\n  Quelle: " + hint.source + "\n";
    return out;
}
