#pragma once

#include "calc/evaluation.h"
#include "calc/schedule.h"

#include <string>
#include <vector>

// The lines above a printed schedule that tie the page to its asset: the asset
// type, the date of acquisition, the amount (net, and gross with its rate),
// the useful life, the method and memo value as the rows carry them out, the
// rule followed (by the law of the date or without it), and the day of
// printing (`printedOn`, yyyymmdd).
std::string PrintHeaderLines(const ScheduleRequest& request, const std::vector<ScheduleRow>& rows,
                             const std::string& assetType, DayKey printedOn);
