#pragma once

#include "register/asset.h"

#include <optional>
#include <string_view>

// The words by which groups, kinds and disposals are stored and typed.
std::string_view GroupWord(AssetGroup group);
std::string_view KindWord(AssetKind kind);
std::string_view DisposalWord(DisposalKind kind);
std::optional<AssetGroup> GroupFromWord(std::string_view word);
std::optional<AssetKind> KindFromWord(std::string_view word);
std::optional<DisposalKind> DisposalFromWord(std::string_view word);

// The group's caption in the Anlage AVEÜR.
std::string_view GroupCaption(AssetGroup group);
