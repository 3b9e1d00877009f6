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

// The treatments the law of the date of acquisition allows for the asset of
// `request`, and the one it applies when the user chose none: the immediate
// write-off where it is allowed, the pool where it is compulsory, otherwise
// ordinary depreciation.
struct WriteOffOptions {
    bool ordinary = true;
    bool lowValue = false;
    bool pool = false;
    WriteOffChoice byDefault = WriteOffChoice::Ordinary;
    const LowValueRule* lowValueRule = nullptr; // of the day, for a movable asset
    const PoolRule* poolRule = nullptr;
    bool allows(WriteOffChoice choice) const;
};
WriteOffOptions WriteOffOptionsOf(const LawTable& table, const ScheduleRequest& request);

// By the plain rule unless `request.byLaw`. By the law of the date of
// acquisition:
// - the user's choice of treatment where the law allows it; a choice it does
//   not allow gives way to the default below, with a hint that says so;
// - computers and software with a useful life of one year, where the table
//   allows it: one row with the whole amount; before the rule began: no rows,
//   and a hint why;
// - a movable asset up to the low-value limit: written off at once;
// - a movable asset in the range of a mandatory pool: five fifths;
// - otherwise the schedule at the declining rate of that date (straight-line
//   where declining balance was not allowed, chosen or possible);
// - a hint that names the other treatments the law of the date allows.
RequestedSchedule ComputeRequestedSchedule(const LawTable& table, const ScheduleRequest& request);

// The same with the shipped table.
RequestedSchedule ComputeRequestedSchedule(const ScheduleRequest& request);
