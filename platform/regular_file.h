#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Opens a file for reading only when it is a regular file. The open never
// blocks (a FIFO or a device is refused, not waited for). The descriptor, or
// -1; the caller closes it.
int OpenRegularFile(const char* path);

// The whole content of a regular file of at most maxBytes bytes; nothing for
// anything else, a larger file or a failed read.
std::optional<std::string> ReadRegularFile(const char* path, uint64_t maxBytes);

} // namespace platform
