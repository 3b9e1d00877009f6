#pragma once

#include "calc/cent_schedule.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// How a row writes off: by the schedule's method, or at once as a low-value
// asset, or as a fifth of the pool of its year.
enum class WriteOffKind { Schedule, Immediate, Pool };

// One calendar year of a depreciation schedule. Amounts are whole cents.
struct ScheduleRow {
    std::int32_t nMonthsLeft; // months of useful life not yet depreciated at the year's start
    std::int32_t nMonths;     // months depreciated in this year
    std::int32_t nYear;
    double dRate; // as a fraction: 0.3 is 30 %
    bool bDeclining;
    double dAfa;      // depreciation of the year in EUR
    double dResidual; // book value at the end of the year in EUR
    WriteOffKind kind = WriteOffKind::Schedule;
};

// The text of the "Methode" column: "Degressiv", "Linear", "Sofortabzug" or
// "Sammelposten".
const char* MethodText(const ScheduleRow& row);

// The longest useful life a schedule is computed for, in years. Longer lives
// are treated like a life below one year: nothing is computed.
constexpr int kMaxUsefulLife = 999;

// The largest amount a schedule is computed for, in EUR: every figure stays a
// whole number of cents that a double holds exactly.
constexpr double kMaxScheduleAmount = 1e13;

// The rule a schedule follows without the law of the date: declining balance
// at most twice the straight-line rate and 20 %, for acquisitions from 2006 on
// three times it and 30 %; straight-line only when `linear`.
DepreciationRule PlainDepreciationRule(int year, int years, bool linear);

// The rows of the schedule for an asset acquired in `month` (1..12) of
// `year`, depreciated over `years` from the net `amount` by the plain rule:
// declining balance (switching to straight-line when that is at least as
// high) unless `linear`; with `memo` 1 EUR stays on the books at the end.
// Empty when `years` is below 1 or above kMaxUsefulLife, and when the amount
// is negative or above kMaxScheduleAmount.
//
// The amount is taken to whole cents and the plan computed in cents by
// ComputeCentPlan: each year's amount rounded once from the exact fraction,
// equal straight-line amounts, the last year the rest.
std::vector<ScheduleRow> ComputeScheduleRows(int month, int year, int years, double amount,
                                             bool linear, bool memo);

// The same by `rule` (its useful life in whole years).
std::vector<ScheduleRow> ComputeScheduleRowsByRule(int month, int year, double amount,
                                                   const DepreciationRule& rule, bool memo);

// One row in `year` that writes off the whole `amount` (rate 100 %), as
// `kind` says: at once as a low-value asset, or straight-line over the one
// year of a one-year life.
std::vector<ScheduleRow> WholeAmountRow(int year, double amount, WriteOffKind kind);

// The pool: five rows from `year` on, without pro rata months, releasing
// PoolReleases of the amount.
std::vector<ScheduleRow> PoolRows(int year, double amount);

// The six column texts of each row as the schedule list shows them; the
// fifth column is the running sum of the depreciation.
using ScheduleRowTexts = std::array<std::string, 6>;
std::vector<ScheduleRowTexts> ScheduleTexts(const std::vector<ScheduleRow>& rows);

enum class ColumnAlignment { Left, Right, Centre };

struct ScheduleColumn {
    const char* heading;
    ColumnAlignment alignment;
    int width; // pixels; kFillWidth for the rest of the list's width
};
constexpr int kFillWidth = -2;
extern const std::array<ScheduleColumn, 6> kScheduleColumns;

// The list a schedule is shown in.
class ScheduleList {
public:
    virtual ~ScheduleList() = default;
    virtual void addGridLinesAndFullRowSelect() = 0;
    virtual int columnCount() const = 0;
    virtual void insertColumn(int index, const ScheduleColumn& column) = 0;
    virtual void deleteAllRows() = 0;
    virtual void appendRow(const ScheduleRowTexts& texts) = 0;
};

// Computes the schedule and replaces the rows of `list` (which may be null)
// with it; a list without columns gets the six schedule columns first. When
// nothing can be computed (years out of range, an amount too large) the list
// keeps its rows and the result is false.
bool ComputeSchedule(int month, int year, int years, double amount, bool linear, bool memo,
                     ScheduleList* list);

// Replaces the rows of `list` with `rows`, as ComputeSchedule does; an empty
// `rows` empties the list.
void ShowScheduleRows(const std::vector<ScheduleRow>& rows, ScheduleList& list);
