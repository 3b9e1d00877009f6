#pragma once

#include <string>

namespace platform {

// The command line of the desktop's default handler for http addresses: the
// Exec line of the desktop entry that the XDG mimeapps.list files name first
// for x-scheme-handler/http. Empty when none is registered or readable.
std::string registeredBrowserCommand();

} // namespace platform
