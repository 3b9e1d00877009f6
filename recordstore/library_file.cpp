#include "recordstore/library_file.h"

#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

bool fileExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool readAt(int fd, void* buffer, size_t size, uint64_t offset) {
    return ::pread(fd, buffer, size, static_cast<off_t>(offset)) == static_cast<ssize_t>(size);
}

// offset + length <= fileSize, without overflow.
bool withinFile(uint64_t offset, uint64_t length, uint64_t fileSize) {
    return offset <= fileSize && length <= fileSize - offset;
}

bool headerMatchesThisMachine(const ElfW(Ehdr) & header) {
    constexpr unsigned char kNativeClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS64 : ELFCLASS32;
    constexpr unsigned char kNativeData =
        __BYTE_ORDER == __LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == kNativeClass && header.e_ident[EI_DATA] == kNativeData &&
           header.e_type == ET_DYN && header.e_phentsize == sizeof(ElfW(Phdr)) &&
           header.e_phnum > 0;
}

} // namespace

std::string FindLibraryFile(const char* fileName) {
    void* program = dlopen(nullptr, RTLD_NOW);
    if (!program)
        return {};
    Dl_serinfo size{};
    std::string found;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
        std::vector<char> buffer(size.dls_size);
        auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
        std::memcpy(info, &size, sizeof size);
        if (dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
            for (unsigned i = 0; i < info->dls_cnt && found.empty(); ++i) {
                const std::string candidate =
                    std::string(info->dls_serpath[i].dls_name) + "/" + fileName;
                if (fileExists(candidate))
                    found = candidate;
            }
        }
    }
    dlclose(program);
    return found;
}

bool IsWholeElfFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool whole = false;
    struct stat info {};
    ElfW(Ehdr) header{};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && readAt(fd, &header, sizeof header, 0) &&
        headerMatchesThisMachine(header)) {
        const auto fileSize = static_cast<uint64_t>(info.st_size);
        std::vector<ElfW(Phdr)> segments(header.e_phnum);
        const uint64_t tableSize = uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
        whole = withinFile(header.e_phoff, tableSize, fileSize) &&
                readAt(fd, segments.data(), tableSize, header.e_phoff);
        for (size_t i = 0; whole && i < segments.size(); ++i) {
            const ElfW(Phdr)& segment = segments[i];
            whole = withinFile(segment.p_offset, segment.p_filesz, fileSize) &&
                    (segment.p_type != PT_LOAD || segment.p_filesz <= segment.p_memsz);
        }
    }
    ::close(fd);
    return whole;
}
