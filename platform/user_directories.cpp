#include "platform/user_directories.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::string xdgBaseDirectory(const char* variable, const char* fallbackUnderHome) {
    // Relative values are invalid in the XDG layout and are ignored.
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + fallbackUnderHome;
}

bool makeDirectories(const std::string& path) {
    // Each missing level is made by hand so that all of them get mode 0700.
    std::filesystem::path partial;
    for (const auto& part : std::filesystem::path(path).lexically_normal()) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace platform
