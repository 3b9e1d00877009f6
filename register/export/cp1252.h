#pragma once
// Windows-1252, the character set of the adviser's batch files.

#include <string>
#include <string_view>

// The text (UTF-8) in Windows-1252; each character the set lacks becomes
// `replacement`, and so does every byte of malformed UTF-8.
std::string Cp1252FromUtf8(std::string_view utf8, char replacement = '?');

// The text (Windows-1252) in UTF-8; bytes the set leaves undefined become
// U+FFFD.
std::string Utf8FromCp1252(std::string_view bytes);

// False for the five bytes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D).
bool IsDefinedCp1252Byte(unsigned char byte);
