#include "media/banner_list.h"

#include "platform/leading_int.h"

#include <algorithm>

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
    return {fields[1], fields[2], platform::leadingLong(fields[3]), fields[5]};
}
