#pragma once

#include "calc/law_table.h"
#include "register/asset.h"
#include "register/asset_request.h"

#include <optional>
#include <string>
#include <vector>

// A new asset with everything that decides its figures resolved, or the
// German reason it is refused.
struct AssetResolution {
    std::optional<Asset> asset;
    std::string refusal;               // set when `asset` is empty
    std::vector<std::string> warnings; // e.g. a takeover off the plan
    // The item goes into the pool of a year without a choice yet: storing it
    // makes the choice "ja" for that year (check PoolChoiceRefusal first).
    bool makesPoolChoice = false;
};

// Resolves `request` by the law of its date of acquisition (`law`), the
// register's `settings` and the pool choice of its year of acquisition.
AssetResolution ResolveAsset(const AssetRequest& request, const RegisterSettings& settings,
                             const LawTable& law, PoolChoice poolChoiceOfYear);
