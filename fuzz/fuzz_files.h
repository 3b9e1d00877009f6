#pragma once
// Files for the fuzz targets that read from disk: one private directory per run
// (in memory where the system has /dev/shm), whole-file writes and reads.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// Traps, so that the fuzzer stops and keeps the input, when a property fails.
inline void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

inline const std::string& scratchDirectory() {
    // Never destroyed, so that the clean-up at exit can still name it.
    static const std::string* const dir = [] {
        std::string pattern = access("/dev/shm", W_OK) == 0 ? "/dev/shm/norvalo-fuzz.XXXXXX"
                                                            : "/tmp/norvalo-fuzz.XXXXXX";
        check(mkdtemp(pattern.data()) != nullptr);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchDirectory(), ignored);
        });
        return new std::string(pattern);
    }();
    return *dir;
}

inline std::string scratchPath(const char* name) {
    return scratchDirectory() + "/" + name;
}

inline void writeFile(const std::string& path, const void* data, size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    check(file != nullptr);
    check(size == 0 || std::fwrite(data, 1, size, file) == size);
    check(std::fclose(file) == 0);
}

inline void writeFile(const std::string& path, const std::string& text) {
    writeFile(path, text.data(), text.size());
}

inline std::string readFile(const std::string& path) {
    std::string text;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

} // namespace fuzz
