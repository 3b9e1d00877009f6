// libFuzzer target: the tokenizer on any text. The first byte is the
// separator, the second picks trimming and collapsing; the rest is the text.
#include "text/string_tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const bool trim = (data[1] & 1) != 0;
    const bool collapse = (data[1] & 2) != 0;
    const std::string original(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string source = original;

    c_StringTokenizer tokenizer(source, separator, trim, collapse);
    const StringArray& tokens = tokenizer.m_aTokens;

    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& token = tokens[i];
        check(token.find(separator) == std::string::npos);
        if (trim && !token.empty())
            check(token.front() != ' ' && token.back() != ' ');
        // Collapsed runs leave no empty token but the last (trimming may
        // empty a token of spaces).
        if (collapse && !trim && i + 1 < tokens.size())
            check(!token.empty());
    }
    if (trim) {
        check(source.empty() || (!isWhiteSpace(source.front()) && !isWhiteSpace(source.back())));
    } else {
        check(source == original);
    }
    // Untouched tokens joined by the separator give the text back.
    if (!trim && !collapse) {
        std::string joined;
        for (size_t i = 0; i < tokens.size(); ++i) {
            if (i > 0)
                joined.push_back(separator);
            joined += tokens[i];
        }
        check(joined == original);
    }
    return 0;
}
