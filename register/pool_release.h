#pragma once

#include "calc/cent_schedule.h"

// § 6 Abs. 2a Satz 2 EStG: the pool is released by one fifth in the year it
// is formed and in each of the four following years, without any monthly
// share: round(total / 5) in the first four years, the rest in the fifth.
// `yearIndex` 0 is the year of formation; 0.00 outside 0..4.
Cents PoolRelease(Cents total, int yearIndex);

// The pool's book value at the end of year `yearIndex` (total before 0).
Cents PoolBookValueAfter(Cents total, int yearIndex);
