#pragma once
// Decides whether a change would alter the figures of a locked year. The store
// asks it inside the change's transaction, before anything is written; the
// register's engine can replace the default with one that compares figures.

#include "register/asset.h"

#include <optional>
#include <vector>

// One change as the rule sees it: an asset before and after (nothing for one
// added or deleted), or the pool choice of a year.
struct ProposedChange {
    std::optional<Asset> before;
    std::optional<Asset> after;
    std::optional<int> poolYear;
};

class LockedYearRule {
public:
    virtual ~LockedYearRule() = default;
    // The first of `lockedYears` (ascending) whose figures the change would
    // alter, or nothing when it alters none.
    virtual std::optional<int> alteredYear(const ProposedChange& change,
                                           const std::vector<int>& lockedYears) const = 0;
};

// Without the figures at hand: a locked year is altered when an asset held in it
// changes in anything but its words (name, inventory number, supplier, document,
// note), when a disposal in or before it is entered, changed or taken back, and
// when its pool choice changes. It may refuse a change that leaves the figures
// as they were; it never lets one through that alters them.
class HeldAssetLockRule : public LockedYearRule {
public:
    std::optional<int> alteredYear(const ProposedChange& change,
                                   const std::vector<int>& lockedYears) const override;
};
