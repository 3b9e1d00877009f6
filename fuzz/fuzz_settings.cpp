// libFuzzer target: the settings file read through the profile layer. The input
// is the file. Every value read, and the input's first line as one more text, is
// written into a second file, which must read back the same texts.
#include "fuzz_files.h"
#include "platform/profile_file.h"

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

namespace {

const char* const kSection = "MAIN";
const char* const kIntegerKeys[] = {"MEMO", "STEUERN", "BRUTTO", "LINEAR", "BEWEGLICH"};
const char* const kTextKeys[] = {"BETRAG", "DATUM", "JAHRE"};

// A text an edit field can hold: one line, no zero byte.
std::string firstLine(const uint8_t* data, size_t size) {
    std::string line;
    for (size_t i = 0; i < size && data[i] != '\n' && data[i] != '\r' && data[i] != '\0'; ++i)
        line.push_back(static_cast<char>(data[i]));
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string readPath = fuzz::scratchPath("read.INI");
    const std::string writtenPath = fuzz::scratchPath("written.INI");
    fuzz::writeFile(readPath, data, size);
    std::remove(writtenPath.c_str());

    const platform::ProfileFile stored(readPath);
    platform::ProfileFile written(writtenPath);
    int integers[std::size(kIntegerKeys)];
    std::string texts[std::size(kTextKeys) + 1];
    for (size_t i = 0; i < std::size(kIntegerKeys); ++i) {
        integers[i] = stored.getInt(kSection, kIntegerKeys[i], 1);
        written.writeInt(kSection, kIntegerKeys[i], integers[i]);
    }
    for (size_t i = 0; i < std::size(kTextKeys); ++i) {
        texts[i] = stored.getString(kSection, kTextKeys[i], "");
        written.writeString(kSection, kTextKeys[i], texts[i]);
    }
    texts[std::size(kTextKeys)] = firstLine(data, size);
    written.writeString("FUZZ", "LINE", texts[std::size(kTextKeys)]);
    fuzz::check(written.save());

    const platform::ProfileFile reread(writtenPath);
    for (size_t i = 0; i < std::size(kIntegerKeys); ++i)
        fuzz::check(reread.getInt(kSection, kIntegerKeys[i], -7) == integers[i]);
    for (size_t i = 0; i < std::size(kTextKeys); ++i)
        fuzz::check(reread.getString(kSection, kTextKeys[i], "?") == texts[i]);
    fuzz::check(reread.getString("FUZZ", "LINE", "?") == texts[std::size(kTextKeys)]);
    // The file read is never written.
    fuzz::check(fuzz::readFile(readPath) == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
