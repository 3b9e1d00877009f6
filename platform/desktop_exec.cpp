#include "platform/desktop_exec.h"

#include <cstring>

namespace platform {

namespace {

// The value's own escapes, which come before the quoting rules.
std::string unescapeValue(std::string_view value) {
    std::string text;
    text.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            text += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default: // not a value escape: the quoting rules may still need it
            text += value[i];
            continue;
        }
        ++i;
    }
    return text;
}

} // namespace

std::vector<std::string> ExecArguments(std::string_view execValue, const std::string& address) {
    const std::string line = unescapeValue(execValue);
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false;
    bool quoted = false;
    bool hadQuotes = false; // "" is an empty argument, not nothing
    bool addressUsed = false;
    const auto finishArgument = [&] {
        // An argument that held only dropped field codes goes with them.
        if (!argument.empty() || hadQuotes)
            arguments.push_back(argument);
        argument.clear();
        inArgument = hadQuotes = false;
    };

    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (!quoted && c == ' ') { // arguments are separated by spaces
            if (inArgument)
                finishArgument();
            continue;
        }
        inArgument = true;
        if (c == '"') {
            quoted = !quoted;
            hadQuotes = true;
        } else if (quoted && c == '\\' && i + 1 < line.size() &&
                   std::strchr("\"`$\\", line[i + 1])) {
            argument += line[++i];
        } else if (c == '%') {
            const char code = i + 1 < line.size() ? line[++i] : '\0';
            if (code == '%') {
                argument += '%';
            } else if (code == 'u' || code == 'U' || code == 'f' || code == 'F') {
                argument += address;
                addressUsed = true;
            }
        } else {
            argument += c;
        }
    }
    if (quoted)
        return {};
    if (inArgument)
        finishArgument();
    if (arguments.empty() || arguments.front().empty())
        return {};
    if (!addressUsed)
        arguments.push_back(address);
    return arguments;
}

} // namespace platform
