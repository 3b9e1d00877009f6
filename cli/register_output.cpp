#include "cli/register_output.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string Plain(Cents cents, char decimal, bool thousands) {
    const bool negative = cents < 0;
    // The bound of stored amounts keeps the magnitude far from the limit.
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    char whole[32];
    const int digits = std::snprintf(whole, sizeof whole, "%llu",
                                     static_cast<unsigned long long>(magnitude / 100));
    // Written into one buffer: GCC 12 warns falsely on chains of string additions.
    std::string out;
    out.reserve(40);
    if (negative)
        out.push_back('-');
    for (int i = 0; i < digits; ++i) {
        if (thousands && i > 0 && (digits - i) % 3 == 0)
            out.push_back('.');
        out.push_back(whole[i]);
    }
    out.push_back(decimal);
    out.push_back(char('0' + magnitude % 100 / 10));
    out.push_back(char('0' + magnitude % 10));
    return out;
}

std::size_t Width(const std::string& text) {
    return std::size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string CsvField(const std::string& text) {
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

} // namespace

std::string GermanAmount(Cents cents) {
    return Plain(cents, ',', true);
}

std::string CsvAmount(Cents cents) {
    return Plain(cents, ',', false);
}

std::string JsonAmount(Cents cents) {
    return Plain(cents, '.', false);
}

std::string GermanDay(RegisterDay day) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day % 100, day / 100 % 100,
                  day / 10000 % 10000);
    return text;
}

std::string AlignedTable(const std::vector<std::string>& headings,
                         const std::vector<std::vector<std::string>>& rows,
                         const std::vector<bool>& rightAligned) {
    std::vector<std::size_t> widths(headings.size());
    for (std::size_t c = 0; c < headings.size(); ++c) {
        widths[c] = Width(headings[c]);
        for (const auto& row : rows)
            widths[c] = std::max(widths[c], Width(row[c]));
    }
    std::string out;
    const auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += "  ";
            const std::size_t padding = widths[c] - Width(cells[c]);
            if (rightAligned[c])
                out.append(padding, ' ');
            out += cells[c];
            if (!rightAligned[c])
                out.append(padding, ' ');
        }
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
        out += '\n';
    };
    line(headings);
    for (const auto& row : rows)
        line(row);
    return out;
}

std::string CsvTable(const std::vector<std::string>& headings,
                     const std::vector<std::vector<std::string>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    const auto line = [&](const std::vector<std::string>& cells) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            if (c > 0)
                out += ';';
            out += CsvField(cells[c]);
        }
        out += "\r\n";
    };
    line(headings);
    for (const auto& row : rows)
        line(row);
    return out;
}
