#pragma once

#include <memory>
#include <string>

namespace platform {

// The largest settings file that is read; a larger one is left alone.
constexpr long kMaxProfileBytes = 1024 * 1024;

// A private profile file (INI format). Reads the whole file on construction;
// a missing, unreadable or malformed file reads as empty. A path that names
// no regular file (a FIFO, a device, a link to one) or a file larger than
// kMaxProfileBytes also reads as empty, without blocking, and is never
// written over by `save`. `save` writes the
// whole file to a temporary file beside it and renames it over the old one,
// so a crash never leaves a truncated file; a symlink is followed to the file
// it names, and the file keeps its mode.
class ProfileFile {
public:
    explicit ProfileFile(std::string path);
    ~ProfileFile();
    ProfileFile(const ProfileFile&) = delete;
    ProfileFile& operator=(const ProfileFile&) = delete;

    const std::string& path() const { return m_path; }

    // Leading decimal number of the value (optional minus sign), 0 when the
    // value has none, `defaultValue` when the key is absent.
    int getInt(const char* section, const char* key, int defaultValue) const;
    std::string getString(const char* section, const char* key,
                          const std::string& defaultValue) const;

    void writeInt(const char* section, const char* key, int value);
    void writeString(const char* section, const char* key, const std::string& value);

    // Returns false when the file could not be written, or is read-only (no
    // write permission for its owner); the old file is then left as it was.
    bool save() const;

private:
    struct Data;
    std::string m_path;
    std::unique_ptr<Data> m_data;
};

// The settings file of the running program: the program file's name with the
// extension ".INI" in $XDG_CONFIG_HOME (default ~/.config).
std::string defaultProfilePath();

} // namespace platform
