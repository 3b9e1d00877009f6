#include "data/table_locations.h"

#include "data/table_install.h"
#include "platform/user_directories.h"

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace {

constexpr const char* kAssetTable = "AfA-Tabelle.dbd";
constexpr const char* kVatTable = "Steuersaetze.dbd";
constexpr const char* kPrintTable = "AfA-Plan-Druck.dbd";
constexpr const char* kProgramName = "norvalo";
// Written by the build (see the top CMakeLists.txt) and never installed.
constexpr const char* kBuildTreeMarker = ".norvalo-build-tree";

// The user's copy of the shipped asset table, brought up to date while the
// user has not changed it; the shipped table when no copy exists.
std::string UsersAssetTable(const std::string& shipped, const std::string& dataDir) {
    const std::string copy = dataDir + kAssetTable;
    if (platform::makeDirectories(dataDir))
        InstallGeneratedTable(shipped, copy, copy + ".stamp");
    std::error_code error;
    return std::filesystem::exists(copy, error) ? copy : shipped;
}

} // namespace

UserDirectories DefaultUserDirectories() {
    const std::string app = std::string("/") + kProgramName + "/";
    return {platform::xdgBaseDirectory("XDG_DATA_HOME", "/.local/share") + app,
            platform::xdgBaseDirectory("XDG_CACHE_HOME", "/.cache") + app};
}

bool IsBuildTreeProgramDir(const std::string& programDir) {
    struct stat info {};
    return ::lstat((programDir + kBuildTreeMarker).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

TableLocations LocateTables(const std::string& programDir, bool inBuildTree,
                            const UserDirectories& user) {
    const std::string shippedAssets = programDir + kAssetTable;
    const std::string rates = programDir + kVatTable;
    if (inBuildTree)
        return {shippedAssets, rates, programDir + kPrintTable};
    platform::makeDirectories(user.cache);
    return {UsersAssetTable(shippedAssets, user.data), rates, user.cache + kPrintTable};
}

TableLocations LocateTables(const std::string& programDir) {
    return LocateTables(programDir, IsBuildTreeProgramDir(programDir), DefaultUserDirectories());
}
