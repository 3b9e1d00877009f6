#include "register/store/locked_year_check.h"

#include "register/form_table.h"
#include "register/year_report.h"
#include "register/year_snapshot.h"

namespace {

std::vector<Asset> Applied(const std::vector<Asset>& assets, const ProposedChange& change) {
    std::vector<Asset> after;
    after.reserve(assets.size() + 1);
    const std::int64_t replaced = change.before ? change.before->id : 0;
    for (const Asset& asset : assets)
        if (asset.id != replaced)
            after.push_back(asset);
    if (change.after) {
        // Keep the order of ids, as the store reads them.
        auto position = after.begin();
        while (position != after.end() && position->id < change.after->id)
            ++position;
        after.insert(position, *change.after);
    }
    return after;
}

} // namespace

std::optional<int> LockedYearAltered(const std::vector<YearLock>& locks,
                                     const std::vector<Asset>& assets,
                                     const ProposedChange& change) {
    if (locks.empty())
        return std::nullopt;
    std::vector<Asset> after;
    if (change.before || change.after)
        after = Applied(assets, change);
    const FormTable& forms = ShippedFormTable();
    for (const YearLock& lock : locks) {
        if (change.poolYear && *change.poolYear == lock.year)
            return lock.year;
        if (!change.before && !change.after)
            continue;
        if (YearSnapshotText(ComputeYearReport(assets, lock.year, forms)) !=
            YearSnapshotText(ComputeYearReport(after, lock.year, forms)))
            return lock.year;
    }
    return std::nullopt;
}
