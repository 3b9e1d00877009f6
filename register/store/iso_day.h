#pragma once
// The ISO form in which the register stores its days.

#include "register/asset.h"

#include <optional>
#include <string>
#include <string_view>

// yyyymmdd as "yyyy-mm-dd", and back (nothing for text of another shape).
std::string IsoDay(RegisterDay day);
std::optional<RegisterDay> DayFromIso(std::string_view iso);
