#include "platform/profile_file.h"

#include "platform/regular_file.h"

#include "platform/diagnostics.h"
#include "platform/leading_int.h"
#include "platform/program_path.h"

// Texts are stored as UTF-8 as they come; no wide-character API is used.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

struct ProfileFile::Data {
    CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
    // The file is there but no settings file (a FIFO, a device, far too
    // large, unreadable): it is neither read nor written over.
    bool leftAlone = false;
};

namespace {

// How the settings file was found at start.
enum class ReadResult { Read, Missing, Refused };

// Reads the settings file, which must be a regular file of at most
// kMaxProfileBytes; anything else (a FIFO, a device, a larger file) is refused
// without blocking or reading it.
ReadResult readProfileText(const std::string& path, std::string* out) {
    if (std::optional<std::string> text = ReadRegularFile(path.c_str(), kMaxProfileBytes)) {
        *out = std::move(*text);
        return ReadResult::Read;
    }
    struct stat info {};
    return ::stat(path.c_str(), &info) != 0 && errno == ENOENT ? ReadResult::Missing
                                                               : ReadResult::Refused;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    return path.substr(0, path.find_last_of('/') + 1);
}

// The file a chain of symlinks ends at (which need not exist yet); the path itself
// when it is no link. A relative link is read from the link's own directory.
std::string followSymlinks(const std::string& path) {
    constexpr int kMaxLinks = 40; // as the kernel's own limit
    std::string current = path;
    for (int hop = 0; hop < kMaxLinks; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return current;
        std::string link(static_cast<size_t>(kMaxPath), '\0');
        const ssize_t n = ::readlink(current.c_str(), link.data(), link.size() - 1);
        if (n <= 0)
            return current;
        link.resize(static_cast<size_t>(n));
        current = link[0] == '/' ? link : directoryOf(current) + link;
    }
    return current;
}

// SimpleIni reads a value in quotes without them, but writes quotes only around
// values with blanks at an end. A value that itself begins and ends with a quote
// is therefore written in one more pair, so that it reads back as it was.
bool saveToText(CSimpleIniA& ini, std::string* text) {
    std::vector<std::array<std::string, 3>> quoted; // section, key, value
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniA::TNamesDepend keys;
        ini.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys) {
            const std::string value = ini.GetValue(section.pItem, key.pItem, "");
            if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                quoted.push_back({section.pItem, key.pItem, value});
        }
    }
    for (const auto& [section, key, value] : quoted)
        ini.SetValue(section.c_str(), key.c_str(), ('"' + value + '"').c_str());
    const bool saved = ini.Save(*text) >= 0;
    for (const auto& [section, key, value] : quoted)
        ini.SetValue(section.c_str(), key.c_str(), value.c_str());
    return saved;
}

} // namespace

ProfileFile::ProfileFile(std::string path) : m_path(std::move(path)), m_data(new Data) {
    // Values keep leading and trailing blanks: such values are written in
    // quotes and read back without them.
    m_data->ini.SetQuotes(true);
    std::string text;
    const ReadResult read = readProfileText(m_path, &text);
    m_data->leftAlone = read == ReadResult::Refused;
    if (m_data->leftAlone)
        qCInfo(lcSettings) << "settings file left alone (no regular file up to" << kMaxProfileBytes
                           << "bytes, or unreadable); defaults used:" << m_path.c_str();
    if (read == ReadResult::Read && m_data->ini.LoadData(text) < 0) {
        qCInfo(lcSettings) << "settings file not read as INI; defaults used:" << m_path.c_str();
        m_data->ini.Reset();
    }
}

ProfileFile::~ProfileFile() = default;

int ProfileFile::getInt(const char* section, const char* key, int defaultValue) const {
    const char* value = m_data->ini.GetValue(section, key, nullptr);
    return value ? leadingInt(value) : defaultValue;
}

std::string ProfileFile::getString(const char* section, const char* key,
                                   const std::string& defaultValue) const {
    const char* value = m_data->ini.GetValue(section, key, nullptr);
    return value ? std::string(value) : defaultValue;
}

void ProfileFile::writeInt(const char* section, const char* key, int value) {
    writeString(section, key, std::to_string(value));
}

void ProfileFile::writeString(const char* section, const char* key, const std::string& value) {
    m_data->ini.SetValue(section, key, value.c_str());
}

bool ProfileFile::save() const {
    // The caller tells the user that saving failed; the log says why.
    const auto failed = [this](const char* why, int error = 0) {
        if (error)
            qCInfo(lcSettings) << "settings not saved:" << why << std::strerror(error)
                               << m_path.c_str();
        else
            qCInfo(lcSettings) << "settings not saved:" << why << m_path.c_str();
        return false;
    };
    if (m_data->leftAlone)
        return failed("the file there is left alone");
    std::string text;
    if (!saveToText(m_data->ini, &text))
        return failed("the settings could not be written out");

    // A symlinked settings file stays a link: the file it names is written.
    const std::string target = followSymlinks(m_path);
    const std::string dir = directoryOf(target);
    if (!dir.empty())
        ::mkdir(dir.c_str(), 0700); // the config directory may not exist yet

    mode_t mode = 0644;
    struct stat old {};
    if (::stat(target.c_str(), &old) == 0) {
        // A file the user made read-only is left as it is (also for root, whom
        // the permission bits do not stop).
        if (!S_ISREG(old.st_mode) || (old.st_mode & S_IWUSR) == 0 ||
            ::access(target.c_str(), W_OK) != 0)
            return failed("not a writable regular file");
        mode = old.st_mode & 07777;
    }

    std::string temp = target + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        return failed("no temporary file beside it:", errno);
    if (::fchmod(fd, mode) != 0 || !writeAll(fd, text) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        return failed("writing the temporary file failed:", error);
    }
    if (::close(fd) != 0 || ::rename(temp.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temp.c_str());
        return failed("closing or renaming the temporary file failed:", error);
    }
    return true;
}

std::string defaultProfilePath() {
    std::string dir;
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    if (configHome && configHome[0] == '/') {
        dir = configHome;
    } else {
        const char* home = std::getenv("HOME");
        dir = std::string(home ? home : "") + "/.config";
    }
    std::string name = programFileName();
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return dir + "/" + name + ".INI";
}

} // namespace platform
