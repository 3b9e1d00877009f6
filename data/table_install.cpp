#include "data/table_install.h"

#include <cstdint>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

std::optional<uint64_t> FileHash(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    uint64_t hash = 1469598103934665603ull; // FNV-1a
    char buffer[65536];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            hash ^= static_cast<unsigned char>(buffer[i]);
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::optional<uint64_t> StampedHash(const fs::path& stamp) {
    std::ifstream in(stamp);
    uint64_t value = 0;
    if (in && in >> value)
        return value;
    return std::nullopt;
}

} // namespace

InstallResult InstallGeneratedTable(const fs::path& generated, const fs::path& destination,
                                    const fs::path& stamp) {
    const auto generatedHash = FileHash(generated);
    if (!generatedHash)
        return InstallResult::Failed;
    const auto destinationHash = FileHash(destination);
    if (destinationHash && destinationHash != generatedHash &&
        destinationHash != StampedHash(stamp))
        return InstallResult::KeptUserCopy;
    InstallResult result = InstallResult::Unchanged;
    if (destinationHash != generatedHash) {
        // Copied beside the destination and renamed over it, so that an
        // interrupted copy never leaves a half table that counts as the user's.
        fs::path partial = destination;
        partial += ".partial";
        std::error_code error;
        fs::remove(partial, error);
        fs::copy_file(generated, partial, fs::copy_options::overwrite_existing, error);
        // The copy is for writing, even when the table it came from was read-only.
        if (!error)
            fs::permissions(partial, fs::perms::owner_read | fs::perms::owner_write,
                            fs::perm_options::add, error);
        if (!error)
            fs::rename(partial, destination, error);
        if (error) {
            fs::remove(partial, error);
            return InstallResult::Failed;
        }
        result = InstallResult::Installed;
    }
    std::ofstream stampOut(stamp, std::ios::trunc);
    stampOut << *generatedHash << '\n';
    stampOut.close();
    return stampOut ? result : InstallResult::Failed;
}
