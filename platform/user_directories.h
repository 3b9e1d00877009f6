#pragma once
// The per-user directories of the XDG base directory layout, and the two file
// system questions asked about them.

#include <string>

namespace platform {

// The directory named by `variable` (e.g. "XDG_DATA_HOME") when it holds an
// absolute path, else $HOME followed by `fallbackUnderHome` (e.g.
// "/.local/share"). Without a trailing '/'.
std::string xdgBaseDirectory(const char* variable, const char* fallbackUnderHome);

// Creates the directory and its missing parents (mode 0700 for new ones);
// true when the directory exists afterwards.
bool makeDirectories(const std::string& path);

} // namespace platform
