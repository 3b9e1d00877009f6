#include "data/shipped_presets.h"

#include "data/asset_table_source.h"

#include <map>
#include <sstream>

namespace {

std::map<std::string, ShippedPresets> readShippedPresets() {
    std::map<std::string, ShippedPresets> presets;
    std::istringstream text{std::string(kShippedAssetTableText)};
    const auto rows = ReadAssetTableSource(text);
    if (const auto* read = std::get_if<AssetTableRows>(&rows))
        for (const AssetTableRow& row : *read)
            if (!row.IsHeading() && !row.number.empty() && row.number.front() != '(')
                presets[row.number] = {row.years, row.movable};
    return presets;
}

} // namespace

std::optional<ShippedPresets> ShippedPresetsOf(const std::string& number) {
    static const std::map<std::string, ShippedPresets> presets = readShippedPresets();
    const auto found = presets.find(number);
    if (found == presets.end())
        return std::nullopt;
    return found->second;
}
