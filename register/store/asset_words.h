#pragma once
// The words the register stores and types for its enums, and the ISO form of
// its days.

#include "register/asset.h"

#include <optional>
#include <string>
#include <string_view>

std::string_view WordOf(AssetGroup group);
std::string_view WordOf(AssetKind kind);
std::string_view WordOf(DisposalKind kind);

std::optional<AssetGroup> AssetGroupFromWord(std::string_view word);
std::optional<AssetKind> AssetKindFromWord(std::string_view word);
std::optional<DisposalKind> DisposalKindFromWord(std::string_view word);

// yyyymmdd as "yyyy-mm-dd", and back (nothing for text of another shape).
std::string IsoDay(RegisterDay day);
std::optional<RegisterDay> DayFromIso(std::string_view iso);
