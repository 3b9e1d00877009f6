#include "register/inventory_number.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr std::size_t kMaxLength = 36;
constexpr std::string_view kPrefix = "A-";

bool IsAllowed(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           std::string_view("_$&%*+-/").find(c) != std::string_view::npos;
}

} // namespace

bool IsValidInventoryNumber(std::string_view number) {
    if (number.empty() || number.size() > kMaxLength)
        return false;
    for (char c : number)
        if (!IsAllowed(c))
            return false;
    return true;
}

std::string NextInventoryNumber(std::span<const Asset> assets) {
    long long highest = 0;
    for (const Asset& asset : assets) {
        const std::string_view number = asset.inventory;
        if (number.substr(0, kPrefix.size()) != kPrefix)
            continue;
        const std::string_view digits = number.substr(kPrefix.size());
        long long value = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
            value > highest && value < 999'999'999'999LL)
            highest = value;
    }
    char text[32];
    std::snprintf(text, sizeof text, "A-%04lld", highest + 1);
    return text;
}
