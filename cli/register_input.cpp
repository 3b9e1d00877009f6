#include "cli/register_input.h"

#include <charconv>
#include <string>

namespace {

constexpr Cents kMaxCents = 100000000000000; // the store's bound

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<int> Digits(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<RegisterDay> Day(std::string_view y, std::string_view m, std::string_view d) {
    const auto year = Digits(y);
    const auto month = Digits(m);
    const auto day = Digits(d);
    if (y.size() != 4 || !year || !month || !day || *year < 1900 || *month < 1 || *month > 12 ||
        *day < 1 || *day > DaysInMonth(*year, *month))
        return std::nullopt;
    return *year * 10000 + *month * 100 + *day;
}

// A decimal with at most `decimals` places in units of 10^-decimals.
std::optional<std::int64_t> Decimal(std::string_view text, int decimals, std::int64_t max) {
    std::string plain;
    const bool comma = text.find(',') != std::string_view::npos;
    for (const char c : text) {
        if (comma && c == '.')
            continue; // thousands separators beside a decimal comma
        plain.push_back(c == ',' ? '.' : c);
    }
    const auto point = plain.find('.');
    std::string whole = plain.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : plain.substr(point + 1);
    if (whole.empty() || fraction.size() > std::size_t(decimals) ||
        (point != std::string::npos && fraction.empty()) || fraction.find('.') != std::string::npos)
        return std::nullopt;
    fraction.append(std::size_t(decimals) - fraction.size(), '0');
    const std::string digits = whole + fraction;
    std::int64_t value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || value < 0 ||
        value > max || digits.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<RegisterDay> ParseRegisterDay(std::string_view text) {
    if (text.size() == 10 && text[2] == '.' && text[5] == '.')
        return Day(text.substr(6, 4), text.substr(3, 2), text.substr(0, 2));
    if (text.size() == 10 && text[4] == '-' && text[7] == '-')
        return Day(text.substr(0, 4), text.substr(5, 2), text.substr(8, 2));
    return std::nullopt;
}

std::optional<Cents> ParseCents(std::string_view text) {
    return Decimal(text, 2, kMaxCents);
}

std::optional<int> ParsePercentHundredths(std::string_view text) {
    const auto value = Decimal(text, 2, 10000);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

std::optional<std::int64_t> ParseWhole(std::string_view text, std::int64_t low, std::int64_t high) {
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        value < low || value > high)
        return std::nullopt;
    return value;
}
