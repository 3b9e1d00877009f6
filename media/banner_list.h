#pragma once

#include "text/string_tokenizer.h"

#include <string>
#include <string_view>

// The banner list "banner1.txt": one banner per line, fields separated by
// semicolons. Field 1 names the picture (relative to the program directory),
// field 2 the address a click opens, field 3 the display time in
// milliseconds (read like atol), field 5 the tooltip; the others are free text.
struct BannerEntry {
    std::string picture;
    std::string url;
    long displayTime = 0;
    std::string toolTip;
};

// A tooltip shows at most this many characters of its field.
constexpr size_t kMaxBannerToolTip = 300;

// A banner line has at least this many fields; shorter lines are ignored.
constexpr size_t kBannerFields = 7;

// The fields of one line, each without the spaces around it.
StringArray SplitBannerLine(const std::string& line);

// Appends every banner line of the file's bytes to `banners`, whole and in
// file order, as UTF-8: a line that is not UTF-8 is read as Latin-1. The text
// ends at its first zero byte; carriage returns are dropped wherever they stand.
void ParseBannerList(std::string_view bytes, StringArray& banners);

// The fields of a line that ParseBannerList accepted; the tooltip cut to
// kMaxBannerToolTip characters.
BannerEntry BannerEntryOf(const std::string& line);
