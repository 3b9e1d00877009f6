#pragma once

#include <string>
#include <string_view>

// Replaces the file at `path` with `bytes`: written to a temporary file beside
// it and renamed over it, so that a reader sees the old file or the new one,
// never a part. The error in German, or an empty text.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);
