#include "text/date.h"

#include "platform/clock.h"
#include "text/string_tokenizer.h"

#include <climits>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kLatestYear = 9999;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month) {
    switch (month) {
    case 2:
        return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

int LeadingNumber(const std::string& text) {
    long long value = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

bool ParseDate(const std::string& strText, char chSep, std::time_t* pTime) {
    std::string text = strText;
    TrimWhiteSpace(text);
    for (char c : text) {
        if (!isDigit(c) && c != chSep)
            return false;
    }
    c_StringTokenizer tokens(text, chSep, true, false);
    if (tokens.m_aTokens.size() != 3)
        return false;

    int year = LeadingNumber(tokens.m_aTokens[2]);
    if (year < 38)
        year += 2000;
    else if (year < 100)
        year += 1900;
    if (year < 1971)
        year = 1971;
    if (year > kLatestYear)
        return false;

    int month = LeadingNumber(tokens.m_aTokens[1]);
    if (month == 0 || month > 12)
        month = 1;
    int day = LeadingNumber(tokens.m_aTokens[0]);
    if (day == 0 || day > DaysInMonth(year, month))
        day = 1;

    const auto time = platform::makeLocalTime(year, month, day, 0, 0, 0, 0);
    if (!time)
        return false;
    *pTime = *time;
    return true;
}

std::string NormaliseDateText(const std::string& input, char separator, int todayYear,
                              int todayMonth, int todayDay) {
    std::string text = input;
    c_StringTokenizer first(text, separator, true, true);
    StringArray tokens = first.m_aTokens;

    if (text.find(separator) == std::string::npos) {
        // Digits typed without separators: DDMM, DDMMYY or DDMMYYYY. A single
        // dot goes in as a character: inserting a one-letter C string takes the
        // path for text that may lie inside the string itself, where GCC 12 at
        // -O3 warns of an overlap that cannot happen (-Wrestrict).
        bool changed = true;
        switch (text.size()) {
        case 4:
            text.insert(2, 1, '.');
            break;
        case 6:
            text.insert(2, 1, '.');
            text.insert(5, ".20");
            break;
        case 8:
            text.insert(2, 1, '.');
            text.insert(5, 1, '.');
            break;
        default:
            changed = false;
        }
        if (changed) {
            c_StringTokenizer again(text, separator, true, true);
            tokens = again.m_aTokens;
        }
    }

    const auto part = [&tokens](size_t i) {
        return i < tokens.size() ? LeadingNumber(tokens[i]) : 0;
    };
    int day = part(0);
    int month = part(1);
    int year = part(2);

    if (tokens.size() < 3 || year <= 1970 || year >= 3000)
        year = todayYear;
    if (month <= 0 || month > 12)
        month = todayMonth;
    if (day <= 0)
        day = todayDay;
    if (day > DaysInMonth(year, month))
        day = DaysInMonth(year, month);

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%02d%c%02d%c%d", day, separator, month, separator, year);
    return buffer;
}

std::string DayMonthYearText(const std::string& text, char separator, bool monthFirst) {
    if (separator == '.' || text.find('.') != std::string::npos ||
        text.find(separator) == std::string::npos)
        return text;
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos;
         start = at + 1, at = text.find(separator, start))
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    if (monthFirst)
        std::swap(parts[0], parts[1]);
    std::string result = parts[0];
    for (size_t i = 1; i < parts.size(); ++i)
        result += '.' + parts[i];
    return result;
}
