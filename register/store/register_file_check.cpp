#include "register/store/register_file_check.h"

#include "register/store/store_messages.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

StoreStatus CheckRegularFile(const std::string& path) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0)
        return StoreStatus::failed(
            StoreFailure::File, errno == ENOENT
                                    ? "Die Datei " + Quoted(path) + " gibt es nicht."
                                    : "Die Datei " + Quoted(path) + " kann nicht gelesen werden.");
    // A link is followed once by open(); the descriptor tells what it leads to,
    // and O_NONBLOCK keeps a FIFO from waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return StoreStatus::failed(StoreFailure::File,
                                   "Die Datei " + Quoted(path) + " kann nicht gelesen werden.");
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular)
        return StoreStatus::failed(StoreFailure::File,
                                   Quoted(path) + " ist keine gewöhnliche Datei und kann kein "
                                                  "Anlagenverzeichnis sein.");
    return StoreStatus::done();
}

bool PathExists(const std::string& path) {
    struct stat link {};
    return ::lstat(path.c_str(), &link) == 0;
}
