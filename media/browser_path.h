#pragma once

#include <string>
#include <string_view>

// The program path of a browser command line such as `"/opt/Web Browser/web"
// %u` or `/usr/bin/web --new-window %u`: from its start (past an opening
// quote or one space) to the first space or quote after its last slash. A path
// with a space comes back in double quotes. Empty for an empty line and for a
// path longer than 260 characters.
std::string BrowserPathFromCommand(std::string_view commandLine);

// The path of the desktop's registered browser program, as above; empty when
// none is registered. It names the program only: links and banners open
// their addresses through platform::OpenWebAddress, which starts the
// registered command's whole Exec line.
std::string GetBrowserPath();

// The path without the double quotes that BrowserPathFromCommand puts around it.
std::string UnquotedPath(const std::string& path);
