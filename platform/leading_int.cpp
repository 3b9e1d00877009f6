#include "platform/leading_int.h"

#include <limits>

namespace platform {

namespace {

template <typename T> T leadingInteger(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    using Magnitude = unsigned long long;
    const Magnitude limit =
        static_cast<Magnitude>(std::numeric_limits<T>::max()) + (negative ? 1 : 0);
    Magnitude value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<Magnitude>(text[i] - '0');
        if (value > (limit - digit) / 10)
            return negative ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
        value = value * 10 + digit;
    }
    if (!negative || value == 0)
        return static_cast<T>(value);
    return static_cast<T>(-static_cast<T>(value - 1) - 1);
}

} // namespace

int leadingInt(std::string_view text) {
    return leadingInteger<int>(text);
}

long leadingLong(std::string_view text) {
    return leadingInteger<long>(text);
}

} // namespace platform
