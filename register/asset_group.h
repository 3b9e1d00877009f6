#pragma once

#include "register/asset.h"

#include <string_view>

// The AVEÜR group an entry of the asset table proposes: 4.2.x (vehicles) is
// "Kraftfahrzeuge", 6.14.x (office furniture and equipment) "Büroausstattung",
// every other entry "andere bewegliche Wirtschaftsgüter".
AssetGroup GroupForTableNumber(std::string_view tableNumber);

// Movable in the sense of § 6 Abs. 2 and 2a EStG: every group but the
// intangibles, and software whose net cost is within the low-value limit
// (R 5.5 Abs. 1 EStR: such programs are "Trivialprogramme", movable and
// independently usable).
bool CountsAsMovable(AssetGroup group, bool software, Cents net, Cents lowValueLimit);

// Declining balance (§ 7 Abs. 2 EStG) is for movable tangible assets only: never
// for intangibles or software.
bool AllowsDecliningBalance(AssetGroup group, bool software);
