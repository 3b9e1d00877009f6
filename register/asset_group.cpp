#include "register/asset_group.h"

namespace {

bool HasPrefix(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

AssetGroup GroupForTableNumber(std::string_view tableNumber) {
    if (HasPrefix(tableNumber, "4.2.") || tableNumber == "4.2")
        return AssetGroup::Vehicles;
    if (HasPrefix(tableNumber, "6.14.") || tableNumber == "6.14")
        return AssetGroup::Office;
    return AssetGroup::OtherMovable;
}

bool CountsAsMovable(AssetGroup group, bool software, Cents net, Cents lowValueLimit) {
    if (software)
        return net <= lowValueLimit;
    return group != AssetGroup::Intangible;
}

bool AllowsDecliningBalance(AssetGroup group, bool software) {
    return group != AssetGroup::Intangible && !software;
}
