// libFuzzer target: reading a number as an edit field shows it. The first
// byte picks the number of decimals; the rest is the field's text. A number
// that was read, written again and read back must not change.
#include "text/number_format.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

constexpr size_t kFieldLength = 127;

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

bool sameValue(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const int decimals = data[0] % 12;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    const double value = ReadWindowNumber(text, decimals);
    check(std::isfinite(value));

    // A field holds 127 characters; a value written longer than that (1e124 and up
    // with two places) is cut when read again, as the field would cut it.
    const std::string written = FormatNumber(value, decimals, false);
    check(sameValue(ParseFixedPoint(written), value));
    if (written.size() > kFieldLength)
        return 0;
    check(sameValue(ReadWindowNumber(written, decimals), value));

    // The same with a comma for the point, as a German field shows it.
    std::string withComma = written;
    for (char& c : withComma) {
        if (c == '.')
            c = ',';
    }
    check(sameValue(ReadWindowNumber(withComma, decimals), value));
    return 0;
}
