#pragma once

#include "register/asset.h"

#include <vector>

// One calendar year of an asset's depreciation as planned, before any
// disposal, with what is needed to cut it short in the year of a disposal.
struct PlannedYear {
    int year = 0;
    int firstMonth = 1; // the first month depreciated in this year
    int months = 12;    // months depreciated in this year
    Cents depreciation = 0;
    // A part of the year of `held` months costs base × perMonth × held,
    // rounded once (the exact fraction of the year's amount before its own
    // rounding); a lump sum (`lumpSum`) is not cut.
    Cents base = 0;
    Fraction perMonth;
    bool lumpSum = false;
};

// The first year whose figures the register shows for `asset`: the year of
// acquisition, or the year after the takeover.
int FirstRegisterYear(const Asset& asset);

// The book value when the register takes the asset up: 0 before its
// acquisition (the cost is an addition), or the book value taken over.
Cents OpeningBookValue(const Asset& asset);

// The years of depreciation of `asset` from FirstRegisterYear on, in order;
// empty for a pool item (its pool is released as a whole). Their sum is the
// opening book value plus the addition, less the memo value.
std::vector<PlannedYear> PlannedYearsOf(const Asset& asset);

// The book value on 31 December of `year` of the asset's own plan from its
// acquisition, as if it had always been in the register (for a takeover's
// check); the basis before the year of acquisition.
Cents PlannedBookValueAtEndOf(const Asset& asset, int year);

// The months of useful life left after 31 December of `year`.
int MonthsLeftAfter(const Asset& asset, int year);

// The depreciation of `planned` for `held` of its months (0..months).
Cents DepreciationForMonths(const PlannedYear& planned, int held);
