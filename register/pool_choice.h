#pragma once

#include "calc/law_table.h"
#include "register/asset.h"

#include <optional>
#include <span>
#include <string>

// Why the pool choice of `year` cannot be set to `choose` (in German), or
// nothing. § 6 Abs. 2a EStG: from 2010 the pool is a choice per year, made
// for every item of the year above the lower limit up to 1,000 EUR net alike
// (Satz 5), so choosing it is refused while such an item of the year is a GWG
// or depreciated by plan, and dropping it while items are in it; in 2008 and
// 2009 the pool was compulsory, and before 2008 there was none.
std::optional<std::string> PoolChoiceRefusal(int year, bool choose, std::span<const Asset> assets,
                                             const LawTable& law);
