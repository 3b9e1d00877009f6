#pragma once

#include <ctime>
#include <string>

bool IsLeapYear(int year);

// Days of the month; 31 for every month number outside 4, 6, 9, 11 and 2.
int DaysInMonth(int year, int month);

// The value of the leading decimal digits of `text`, 0 when it has none;
// saturates instead of overflowing.
int LeadingNumber(const std::string& text);

// Reads a date written day, month and year separated by `chSep`, repairing
// out-of-range parts: a two-digit year below 38 is 20xx, other two-digit
// years 19xx, years before 1971 become 1971; a month of 0 or above 12 becomes
// January; a day of 0 or beyond the month's end becomes the 1st. On success
// stores the local midnight (standard time) of that day. Returns false, and
// leaves *pTime alone, for text that is not three numbers separated by
// `chSep`, and for years above 9999.
bool ParseDate(const std::string& strText, char chSep, std::time_t* pTime);

// The text a date field shows after it lost the focus: whatever was typed,
// made into a valid date "dd<sep>mm<sep>yyyy". A text that ParseDate reads
// gives the day ParseDate read ("1.7.19" is 01.07.2019, "29.2.2005" is
// 01.02.2005); in any other text, digits typed without separators are split
// as DDMM, DDMMYY or DDMMYYYY, and missing or impossible parts are taken from
// today (`todayYear`, `todayMonth` 1..12, `todayDay`). ParseDate reads the
// result as the same day.
std::string NormaliseDateText(const std::string& text, char separator, int todayYear,
                              int todayMonth, int todayDay);

// A date in the locale's short form (parts separated by `separator`, the month
// first when `monthFirst`) rewritten as day.month.year, the form ParseDate and
// NormaliseDateText read with '.'. A text that has a '.' in it, or lacks the
// separator, is taken as written.
std::string DayMonthYearText(const std::string& text, char separator, bool monthFirst);
