#pragma once
// The checks a path passes before SQLite sees it: it exists and is a regular
// file (a FIFO or a device would block or never end).

#include "register/store/store_status.h"

#include <string>

StoreStatus CheckRegularFile(const std::string& path);
bool PathExists(const std::string& path); // anything at all, even a dangling link
