#pragma once

#include "register/asset.h"

#include <span>
#include <string>
#include <string_view>

// An inventory number goes into the adviser's booking batch as the document
// field, which takes at most 36 characters of A–Z, a–z, 0–9 and _ $ & % * + - /.
bool IsValidInventoryNumber(std::string_view number);

// The next free number "A-NNNN" (at least four digits): one above the highest
// such number in `assets`, "A-0001" for none.
std::string NextInventoryNumber(std::span<const Asset> assets);
