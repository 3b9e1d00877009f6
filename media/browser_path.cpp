#include "media/browser_path.h"

#include "platform/browser_command.h"

namespace {

constexpr size_t kMaxBrowserPath = 260;

} // namespace

std::string BrowserPathFromCommand(std::string_view line) {
    const size_t length = line.size();
    size_t start = 0;
    const bool quoted = length > 0 && line[0] == '"';
    if (quoted || (length > 0 && line[0] == ' '))
        start = 1;
    const size_t lastSlash = line.rfind('/');
    size_t end = line.find_first_of(
        " \"", lastSlash == std::string_view::npos ? start : std::max(lastSlash + 1, start));
    if (end == std::string_view::npos)
        end = length;
    if (quoted)
        while (end < length && line[end] == ' ')
            ++end;
    if (end <= start || end - start > kMaxBrowserPath)
        return {};
    const std::string path(line.substr(start, end - start));
    return path.find(' ') == std::string::npos ? path : '"' + path + '"';
}

std::string GetBrowserPath() {
    return BrowserPathFromCommand(platform::registeredBrowserCommand());
}

std::string UnquotedPath(const std::string& path) {
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"')
        return path.substr(1, path.size() - 2);
    return path;
}
