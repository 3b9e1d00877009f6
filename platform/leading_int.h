#pragma once

#include <string_view>

namespace platform {

// The integer at the start of `text` as the C library's atoi and atol read it
// (leading white space, optional sign, decimal digits; 0 when there are
// none), but saturating at the type's range instead of overflowing.
int leadingInt(std::string_view text);
long leadingLong(std::string_view text);

} // namespace platform
