// libFuzzer target: the banner list reader on any bytes, and the fields of
// every line it accepts.
#include "media/banner_list.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StringArray banners;
    ParseBannerList(std::string_view(reinterpret_cast<const char*>(data), size), banners);
    for (const std::string& line : banners) {
        const BannerEntry entry = BannerEntryOf(line);
        // An accepted line always has its fields, and none keeps a line break.
        if (SplitBannerLine(line).size() < kBannerFields ||
            entry.picture.find_first_of("\r\n") != std::string::npos ||
            entry.url.find('\n') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}
