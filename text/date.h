#pragma once

#include <ctime>
#include <string>

bool IsLeapYear(int year);

// Days of the month; 31 for every month number outside 4, 6, 9, 11 and 2.
int DaysInMonth(int year, int month);

// The value of the leading decimal digits of `text`, 0 when it has none;
// saturates instead of overflowing.
int LeadingNumber(const std::string& text);

// The years a date may lie in; outside them a date is refused, not moved.
constexpr int kEarliestDateYear = 1950;
constexpr int kLatestDateYear = 2999;

// How a typed date reads.
enum class DateStatus {
    Valid,
    Unreadable,     // not day, month and year (or day and month) in digits
    NoSuchDay,      // a day past the month's end, day or month 0, month above 12
    YearOutOfRange, // before kEarliestDateYear or after kLatestDateYear
};

struct TypedDate {
    DateStatus status = DateStatus::Unreadable;
    int day = 0;
    int month = 0;
    int year = 0; // four digits, also when the text had two or none
};

// Reads a date as typed: day, month and year separated by `separator`
// ("5.3.2006"), or digits alone as DDMM, DDMMYY or DDMMYYYY. A two-digit year
// 00-37 is 20xx, 38-99 is 19xx; a date without its year ("15.8.", "15.8",
// "1508") is in `currentYear`. White space around the text is ignored. No part
// is ever repaired: an impossible date is reported as such, with its parts.
TypedDate ReadTypedDate(const std::string& text, char separator, int currentYear);

// "31.02.2025": the parts of a reading, day and month two digits.
std::string TypedDateText(const TypedDate& date);

// Reads a date as ReadTypedDate does, the missing year taken from the clock.
// On a valid date stores its local midnight (standard time) and returns true;
// otherwise returns false and leaves *pTime alone.
bool ParseDate(const std::string& strText, char chSep, std::time_t* pTime);

// The text a date field shows after it lost the focus: a date that
// ReadTypedDate reads as valid in the form "dd<sep>mm<sep>yyyy"; an empty
// field is today (`todayYear`, `todayMonth` 1..12, `todayDay`); anything else
// stays exactly as typed, so that an impossible date is never shown, or
// computed, as another one.
std::string NormaliseDateText(const std::string& text, char separator, int todayYear,
                              int todayMonth, int todayDay);

// A date in the locale's short form (parts separated by `separator`, the month
// first when `monthFirst`) rewritten as day.month.year, the form ParseDate and
// NormaliseDateText read with '.'. A text that has a '.' in it, or lacks the
// separator, is taken as written.
std::string DayMonthYearText(const std::string& text, char separator, bool monthFirst);
