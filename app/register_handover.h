#pragma once
// What the calculator hands to the register: the asset it shows, as the
// register's own request for a new asset.

#include "calc/evaluation.h"
#include "register/asset_request.h"

#include <string>

// `shown` is the calculator's evaluated input; `name` names the asset (the
// chosen asset type, or what the user typed).
AssetRequest RequestFromCalculator(const ScheduleRequest& shown, const std::string& name);
