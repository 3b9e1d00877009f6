#pragma once
// An asset and the settings as JSON text, as the change log keeps them before
// and after a change, so that an undo can put them back whole.

#include "register/asset.h"

#include <optional>
#include <string>

std::string AssetToJson(const Asset& asset);
std::optional<Asset> AssetFromJson(const std::string& text);

std::string SettingsToJson(const RegisterSettings& settings);
std::optional<RegisterSettings> SettingsFromJson(const std::string& text);
