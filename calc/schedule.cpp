#include "calc/schedule.h"

#include "calc/rounding.h"
#include "text/number_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

// `value` in EUR rounded to whole cents by the program's one rounding rule.
// Exact for every amount up to kMaxScheduleAmount.
Cents toCents(double value) {
    return std::llround(RoundToDecimals(value, 2) * 100.0);
}

double euros(Cents cents) {
    return static_cast<double>(cents) / 100.0;
}

Cents centsOf(double value) {
    return std::llround(value * 100.0);
}

bool computableAmount(double amount) {
    return amount >= 0.0 && amount <= kMaxScheduleAmount;
}

double valueOf(const Fraction& fraction) {
    return static_cast<double>(fraction.num) / static_cast<double>(fraction.den);
}

ScheduleRow scheduleRowOf(const CentPlanRow& row) {
    ScheduleRow shown{};
    shown.nMonthsLeft = row.monthsLeft;
    shown.nMonths = row.months;
    shown.nYear = row.year;
    shown.dRate = valueOf(row.rate);
    shown.bDeclining = row.declining;
    shown.dAfa = euros(row.afa);
    shown.dResidual = euros(row.bookValue);
    return shown;
}

std::string twoDecimals(double value) {
    return FormatNumber(value, 2, false);
}

} // namespace

DepreciationRule PlainDepreciationRule(int year, int years, bool linear) {
    const int months = years > 0 && years <= kMaxUsefulLife ? 12 * years : 0;
    if (linear)
        return {{0, 1}, {0, 1}, months};
    if (year >= 2006)
        return {{3, 1}, {3, 10}, months};
    return {{2, 1}, {1, 5}, months};
}

const char* MethodText(const ScheduleRow& row) {
    switch (row.kind) {
    case WriteOffKind::Immediate:
        return "Sofortabzug";
    case WriteOffKind::Pool:
        return "Sammelposten";
    case WriteOffKind::Schedule:
        break;
    }
    return row.bDeclining ? "Degressiv" : "Linear";
}

const std::array<ScheduleColumn, 6> kScheduleColumns = {{
    {"Jahr", ColumnAlignment::Right, 40},
    {"Prozent", ColumnAlignment::Right, 50},
    {"Methode", ColumnAlignment::Centre, 70},
    {"AFA (EUR)", ColumnAlignment::Right, 80},
    {"AFA kum. (EUR)", ColumnAlignment::Right, 100},
    {"Restbuchwert (EUR)", ColumnAlignment::Right, kFillWidth},
}};

std::vector<ScheduleRow> ComputeScheduleRows(int month, int year, int years, double amount,
                                             bool linear, bool memo) {
    if (years < 1 || years > kMaxUsefulLife)
        return {};
    return ComputeScheduleRowsByRule(month, year, amount,
                                     PlainDepreciationRule(year, years, linear), memo);
}

std::vector<ScheduleRow> ComputeScheduleRowsByRule(int month, int year, double amount,
                                                   const DepreciationRule& rule, bool memo) {
    if (!computableAmount(amount))
        return {};
    const std::vector<CentPlanRow> plan =
        ComputeCentPlan({month, year, toCents(amount), rule, memo});
    std::vector<ScheduleRow> rows;
    rows.reserve(plan.size());
    for (const CentPlanRow& row : plan)
        rows.push_back(scheduleRowOf(row));
    return rows;
}

std::vector<ScheduleRow> WholeAmountRow(int year, double amount, WriteOffKind kind) {
    if (!computableAmount(amount))
        return {};
    ScheduleRow row{};
    row.nMonthsLeft = 12;
    row.nMonths = 12;
    row.nYear = year;
    row.dRate = 1.0;
    row.dAfa = euros(toCents(amount));
    row.dResidual = 0.0;
    row.kind = kind;
    return {row};
}

std::vector<ScheduleRow> PoolRows(int year, double amount) {
    if (!computableAmount(amount) || year > INT_MAX - kPoolYears)
        return {};
    const Cents total = toCents(amount);
    const std::array<Cents, kPoolYears> releases = PoolReleases(total);
    std::vector<ScheduleRow> rows;
    rows.reserve(kPoolYears);
    Cents book = total;
    for (int i = 0; i < kPoolYears; ++i) {
        const Cents afa = releases[static_cast<size_t>(i)];
        book -= afa;
        ScheduleRow row{};
        row.nMonthsLeft = 12 * (kPoolYears - i);
        row.nMonths = 12;
        row.nYear = year + i;
        row.dRate = 1.0 / kPoolYears;
        row.dAfa = euros(afa);
        row.dResidual = euros(book);
        row.kind = WriteOffKind::Pool;
        rows.push_back(row);
    }
    return rows;
}

std::vector<ScheduleRowTexts> ScheduleTexts(const std::vector<ScheduleRow>& rows) {
    std::vector<ScheduleRowTexts> texts;
    texts.reserve(rows.size());
    Cents cumulative = 0;
    for (const ScheduleRow& row : rows) {
        cumulative += centsOf(row.dAfa);
        texts.push_back({std::to_string(row.nYear), twoDecimals(row.dRate * 100.0), MethodText(row),
                         twoDecimals(row.dAfa), twoDecimals(euros(cumulative)),
                         twoDecimals(row.dResidual)});
    }
    return texts;
}

void ShowScheduleRows(const std::vector<ScheduleRow>& rows, ScheduleList& list) {
    list.addGridLinesAndFullRowSelect();
    const bool hasColumns = list.columnCount() > 0;
    list.deleteAllRows();
    if (!hasColumns) {
        for (size_t i = 0; i < kScheduleColumns.size(); ++i)
            list.insertColumn(static_cast<int>(i), kScheduleColumns[i]);
    }
    for (const ScheduleRowTexts& texts : ScheduleTexts(rows))
        list.appendRow(texts);
}

bool ComputeSchedule(int month, int year, int years, double amount, bool linear, bool memo,
                     ScheduleList* list) {
    const std::vector<ScheduleRow> rows =
        ComputeScheduleRows(month, year, years, amount, linear, memo);
    if (rows.empty())
        return false;
    if (list)
        ShowScheduleRows(rows, *list);
    return true;
}
