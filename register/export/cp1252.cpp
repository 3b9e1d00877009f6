#include "register/export/cp1252.h"

#include <QList>
#include <QString>

namespace {

// The characters of 0x80..0x9F; zero where the set defines none. The other
// bytes are the code points of the same number.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

int ByteOf(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] != 0 && kHighControls[i] == code)
            return 0x80 + i;
    return -1;
}

} // namespace

bool IsDefinedCp1252Byte(unsigned char byte) {
    return byte < 0x80 || byte >= 0xA0 || kHighControls[byte - 0x80] != 0;
}

std::string Cp1252FromUtf8(std::string_view utf8, char replacement) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    std::string bytes;
    bytes.reserve(utf8.size());
    for (char32_t code : text.toUcs4()) {
        const int byte = ByteOf(code);
        bytes += byte < 0 ? replacement : static_cast<char>(byte);
    }
    return bytes;
}

std::string Utf8FromCp1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xA0)
            text += kHighControls[byte - 0x80] != 0 ? QChar(kHighControls[byte - 0x80])
                                                    : QChar(QChar::ReplacementCharacter);
        else
            text += QChar(byte);
    }
    return text.toStdString();
}
