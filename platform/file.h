#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// Raised by CFile when the system refuses a read, write, seek or close.
class CFileException : public std::runtime_error {
public:
    CFileException(int error, const std::string& what);
    int m_nError; // errno of the failed call
};

// A file opened through POSIX calls with the read, write and seek operations
// the bitmap codec uses. Failures of an open file raise CFileException;
// opening reports failure by its result. Closed when destroyed.
class CFile {
public:
    enum OpenFlags : unsigned { modeRead = 0x0, modeWrite = 0x1, modeCreate = 0x1000 };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    CFile() = default;
    // Takes over an open descriptor (closed by this object).
    explicit CFile(int fd) : m_fd(fd) {}
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // modeCreate truncates or creates the file (mode 0666 before the umask).
    bool Open(const char* pszFileName, unsigned nOpenFlags);
    void Close();

    // Reads up to nCount bytes; fewer only at the end of the file.
    unsigned Read(void* pBuffer, unsigned nCount);
    // Writes all nCount bytes or raises.
    void Write(const void* pBuffer, unsigned nCount);
    // Returns the new position from the beginning.
    uint64_t Seek(int64_t lOffset, SeekPosition nFrom);
    uint64_t GetPosition() const;
    uint64_t GetLength() const;

private:
    int m_fd = -1;
};

} // namespace platform
