#include "media/banner_list.h"

#include "platform/leading_int.h"

#include <QString>
#include <QUtf8StringView>

#include <algorithm>

namespace {

// Lists are often written in Latin-1: a line whose bytes are not UTF-8 is
// read as Latin-1. Lines are kept as UTF-8.
std::string Utf8Line(const std::string& line) {
    if (QUtf8StringView(line).isValidUtf8())
        return line;
    return QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())).toStdString();
}

// The first maxCharacters characters of a UTF-8 text.
std::string CutUtf8(const std::string& text, size_t maxCharacters) {
    size_t characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool startsCharacter = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (startsCharacter && characters++ == maxCharacters)
            return text.substr(0, i);
    }
    return text;
}

} // namespace

StringArray SplitBannerLine(const std::string& line) {
    std::string source = line;
    return c_StringTokenizer(source, ';', true, false).m_aTokens;
}

void ParseBannerList(std::string_view bytes, StringArray& banners) {
    std::string text(bytes.substr(0, bytes.find('\0')));
    text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
    for (const std::string& line : c_StringTokenizer(text, '\n', true, false).m_aTokens)
        if (SplitBannerLine(line).size() >= kBannerFields)
            banners.push_back(Utf8Line(line));
}

BannerEntry BannerEntryOf(const std::string& line) {
    const StringArray fields = SplitBannerLine(line);
    if (fields.size() < kBannerFields)
        return {};
    return {fields[1], fields[2], platform::leadingLong(fields[3]),
            CutUtf8(fields[5], kMaxBannerToolTip)};
}
