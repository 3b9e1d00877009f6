#pragma once

#include "register/asset.h"

#include <optional>
#include <string>

// Why `disposal` cannot be recorded for `asset` (in German), or nothing: it
// must lie on or after the acquisition, after the 31 December of a takeover,
// and its proceeds must not be negative.
std::optional<std::string> DisposalRefusal(const Asset& asset, const Disposal& disposal);
