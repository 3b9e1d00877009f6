#pragma once
// Whether a change would alter the figures of a locked year: the year's
// snapshot text is made from the register before and after the change, and
// compared (names and notes are not in it, so they may change).

#include "register/asset.h"

#include <optional>
#include <string>
#include <vector>

struct YearLock {
    int year = 0;
    std::string lockedAt;
    std::string snapshot;
    std::string snapshotHash;
};

// One change: an asset before and after (nothing for one added or deleted), or
// the pool choice of a year.
struct ProposedChange {
    std::optional<Asset> before;
    std::optional<Asset> after;
    std::optional<int> poolYear;
};

// The first of `locks` whose figures differ once `change` is applied to
// `assets` (the register before it). The pool choice of a locked year counts as
// altering it: the choice is part of that year's return.
std::optional<int> LockedYearAltered(const std::vector<YearLock>& locks,
                                     const std::vector<Asset>& assets,
                                     const ProposedChange& change);
