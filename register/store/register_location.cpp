#include "register/store/register_location.h"

#include "platform/user_directories.h"

#include <cstdlib>

namespace {

std::string NorvaloDataDirectory() {
    return platform::xdgBaseDirectory("XDG_DATA_HOME", "/.local/share") + "/norvalo";
}

std::string FileNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string DefaultRegisterPath() {
    return NorvaloDataDirectory() + "/Anlagenverzeichnis.sqlite";
}

std::string ChooseRegisterPath(const std::string& explicitPath) {
    if (!explicitPath.empty())
        return explicitPath;
    const char* fromEnvironment = std::getenv("NORVALO_VERZEICHNIS");
    if (fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return DefaultRegisterPath();
}

std::string BackupDirectoryFor(const std::string& registerPath) {
    return NorvaloDataDirectory() + "/Sicherungen/" + FileNameOf(registerPath);
}
