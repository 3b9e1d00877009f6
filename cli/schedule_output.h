#pragma once

#include "calc/law_hints.h"
#include "calc/schedule.h"

#include <optional>
#include <string>
#include <vector>

// The schedule's texts in the output formats of the command line: an aligned
// table under the German headings, semicolon-separated values with a heading
// line, or a JSON array of objects keyed by the headings.
std::string ScheduleAsTable(const std::vector<ScheduleRowTexts>& rows);
std::string ScheduleAsCsv(const std::vector<ScheduleRowTexts>& rows);
// The JSON output is an object: the rows under "plan", the rule applied by
// the law under "rechtsstand" (only when the schedule follows the law), the
// hints on the law (objects with "text" and "quelle") under "hinweise".
std::string ScheduleAsJson(const std::vector<ScheduleRowTexts>& rows,
                           const std::vector<LawHint>& hints,
                           const std::optional<std::string>& appliedRule = std::nullopt);

// The hints alone, after the summary of the law on the day of acquisition:
// as JSON {"rechtsstand": "...", "hinweise": [...]}, or as lines of text,
// each hint followed by its source, a line saying so when there are none.
std::string HintsAsJson(const std::string& summary, const std::vector<LawHint>& hints);
std::string HintsAsText(const std::string& summary, const std::vector<LawHint>& hints);
