#include "media/banner_list.h"

#include <algorithm>
#include <climits>

StringArray SplitBannerLine(const std::string& line) {
    std::string source = line;
    return c_StringTokenizer(source, ';', true, false).m_aTokens;
}

void ParseBannerList(std::string_view bytes, StringArray& banners) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    for (const std::string& line : c_StringTokenizer(text, '\n', true, false).m_aTokens)
        if (SplitBannerLine(line).size() >= kBannerFields)
            banners.push_back(line);
}

BannerEntry BannerEntryOf(const std::string& line) {
    const StringArray fields = SplitBannerLine(line);
    if (fields.size() < kBannerFields)
        return {};
    return {fields[1], fields[2], LeadingLong(fields[3]), fields[5]};
}

long LeadingLong(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (LONG_MAX - digit) / 10)
            return negative ? LONG_MIN : LONG_MAX;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}
