#include "platform/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

int OpenRegularFile(const char* path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> ReadRegularFile(const char* path, uint64_t maxBytes) {
    const int fd = OpenRegularFile(path);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    std::optional<std::string> content;
    if (::fstat(fd, &info) == 0 && info.st_size >= 0 && uint64_t(info.st_size) <= maxBytes) {
        // The size may change while reading; one byte more than allowed shows it grew too far.
        std::string bytes(static_cast<size_t>(info.st_size) + 1, '\0');
        size_t done = 0;
        bool failed = false;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                failed = true;
                break;
            }
            if (got == 0)
                break;
            done += static_cast<size_t>(got);
        }
        if (!failed && done <= maxBytes) {
            bytes.resize(done);
            content = std::move(bytes);
        }
    }
    ::close(fd);
    return content;
}

} // namespace platform
