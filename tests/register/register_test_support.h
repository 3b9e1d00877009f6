#pragma once

#include "calc/law_table.h"
#include "register/asset_resolution.h"
#include "register/cent_arithmetic.h"

#include <QString>
#include <QTest>

// Shared by the register's tests: an asset entered through the resolution
// with the shipped law, as the register enters it.

inline AssetRequest Request(const char* name, RegisterDay acquired, Cents amount,
                            RequestedKind kind = RequestedKind::Default, int years = 0) {
    AssetRequest request;
    request.name = name;
    request.acquired = acquired;
    request.amount = amount;
    request.kind = kind;
    request.years = years;
    return request;
}

// The resolved asset; fails the test (and returns an empty asset) on a refusal.
inline Asset Resolved(const AssetRequest& request, PoolChoice choice = PoolChoice::Open,
                      RegisterSettings settings = {}) {
    const AssetResolution resolution = ResolveAsset(request, settings, ShippedLawTable(), choice);
    if (!resolution.asset) {
        QTest::qFail(("refused: " + resolution.refusal).c_str(), __FILE__, __LINE__);
        return {};
    }
    return *resolution.asset;
}

inline QString Amount(Cents cents) {
    return QString::fromStdString(CanonicalCents(cents));
}
