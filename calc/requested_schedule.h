#pragma once

#include "calc/evaluation.h"
#include "calc/law_hints.h"
#include "calc/law_table.h"
#include "calc/schedule.h"

#include <vector>

// The schedule of one evaluation as the window, the printout and afaplan show
// it, with the hints that go with it.
struct RequestedSchedule {
    std::vector<ScheduleRow> rows; // empty when the amount is too large to compute
    // By the plain rule: where the law of the date of acquisition departs from
    // the figures. By the law: the rule applied first, then the hints on
    // choices the figures do not make (an optional pool, the half-year rule).
    std::vector<LawHint> hints;
};

// By the plain rule unless `request.byLaw`. By the law of the date of
// acquisition:
// - computers with a useful life of one year, where the table allows it: one
//   row with the whole amount;
// - a movable asset up to the low-value limit: written off at once;
// - a movable asset in the range of a mandatory pool: five fifths;
// - otherwise the schedule at the declining rate of that date (straight-line
//   where declining balance was not allowed, chosen or possible).
RequestedSchedule ComputeRequestedSchedule(const LawTable& table, const ScheduleRequest& request);

// The same with the shipped table.
RequestedSchedule ComputeRequestedSchedule(const ScheduleRequest& request);
