// libFuzzer target: the date readers on any text. The first byte is the
// separator for ParseDate; the rest is the typed text.
#include "platform/clock.h"
#include "text/date.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A date that ParseDate accepted is a real calendar day in its range.
void checkParsedDay(std::time_t time) {
    const auto tm = platform::toLocalTime(time);
    check(tm.has_value());
    const int year = tm->tm_year + 1900;
    check(year >= kEarliestDateYear && year <= kLatestDateYear);
    check(tm->tm_mday >= 1 && tm->tm_mday <= DaysInMonth(year, tm->tm_mon + 1));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    std::time_t time = 0;
    if (ParseDate(text, separator, &time))
        checkParsedDay(time);

    // What a date field makes of the typed text is a date it reads back as
    // written, or the typed text itself.
    const std::string normalised = NormaliseDateText(text, '.', 2026, 12, 16);
    const TypedDate typed = ReadTypedDate(text, '.', 2026);
    if (typed.status == DateStatus::Valid || normalised != text) {
        const TypedDate shown = ReadTypedDate(normalised, '.', 2026);
        check(shown.status == DateStatus::Valid);
        check(normalised.size() >= 10 && normalised[2] == '.' && normalised[5] == '.');
        check(LeadingNumber(normalised) == shown.day);
        check(LeadingNumber(normalised.substr(3)) == shown.month);
        check(LeadingNumber(normalised.substr(6)) == shown.year);
        // A text the evaluation reads keeps the day it was read as.
        if (typed.status == DateStatus::Valid)
            check(typed.day == shown.day && typed.month == shown.month && typed.year == shown.year);
    }

    // The locale's short form turned around; its separator must not be a
    // digit, as no locale writes dates with one.
    if (!isDigit(separator) && separator != '\0') {
        const std::string dayFirst = DayMonthYearText(text, separator, (data[0] & 1) != 0);
        check(dayFirst.size() == text.size());
    }
    return 0;
}
