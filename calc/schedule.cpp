#include "calc/schedule.h"

#include "calc/rounding.h"
#include "text/number_format.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {

using Cents = std::int64_t;

constexpr double kOneTwelfth = 1.0 / 12.0;
constexpr Cents kMemoValue = 100;
constexpr int kPoolYears = 5;

// `value` in EUR rounded to whole cents by the program's one rounding rule.
// Exact for every amount up to kMaxScheduleAmount.
Cents toCents(double value) {
    return std::llround(RoundToDecimals(value, 2) * 100.0);
}

double euros(Cents cents) {
    return static_cast<double>(cents) / 100.0;
}

Cents centsOf(const ScheduleRow& row, double ScheduleRow::*field) {
    return std::llround(row.*field * 100.0);
}

bool computableAmount(double amount) {
    return amount >= 0.0 && amount <= kMaxScheduleAmount;
}

// Takes `missing` cents from the amounts of the rows before the last, latest
// first, and books them on the last row; then the book values follow again.
void holdBackFromEarlierYears(std::vector<ScheduleRow>& rows, Cents missing) {
    for (size_t i = rows.size() - 1; i-- > 0 && missing > 0;) {
        const Cents taken = std::min(centsOf(rows[i], &ScheduleRow::dAfa), missing);
        rows[i].dAfa = euros(centsOf(rows[i], &ScheduleRow::dAfa) - taken);
        missing -= taken;
    }
}

void recomputeBookValues(std::vector<ScheduleRow>& rows, Cents amount) {
    Cents book = amount;
    for (ScheduleRow& row : rows) {
        book -= centsOf(row, &ScheduleRow::dAfa);
        row.dResidual = euros(book);
    }
}

std::string twoDecimals(double value) {
    return FormatNumber(value, 2, false);
}

} // namespace

double DecliningRate(double linearRate, int year, bool linear) {
    if (linear)
        return linearRate;
    if (year >= 2006) {
        const double triple = linearRate * 3.0;
        return triple <= 0.3 ? triple : 0.3;
    }
    const double doubled = linearRate + linearRate;
    return doubled <= 0.2 ? doubled : 0.2;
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
    if (years < 1)
        return {};
    return ComputeScheduleRowsAtRate(month, year, years, amount,
                                     DecliningRate(1.0 / years, year, linear), memo);
}

std::vector<ScheduleRow> ComputeScheduleRowsAtRate(int month, int year, int years, double amount,
                                                   double decliningRate, bool memo) {
    std::vector<ScheduleRow> rows;
    if (years < 1 || years > kMaxUsefulLife || year > INT_MAX - years ||
        !computableAmount(amount) || month < 1 || month > 12)
        return rows;

    const Cents total = toCents(amount);
    const double l = 1.0 / years;
    const double r = decliningRate;
    const int count = month > 1 ? years + 1 : years;
    rows.reserve(static_cast<size_t>(count));

    ScheduleRow first{};
    first.nMonthsLeft = 12 * years;
    first.nMonths = 13 - month;
    first.nYear = year;
    first.bDeclining = (12.0 / first.nMonthsLeft) < r;
    first.dRate = first.bDeclining ? r : l;
    // A single row writes off everything, memo or not.
    const Cents firstAfa =
        count == 1 ? total : toCents(((first.dRate * first.nMonths) * euros(total)) * kOneTwelfth);
    first.dAfa = euros(firstAfa);
    first.dResidual = euros(total - firstAfa);
    rows.push_back(first);

    const Cents memoValue = memo && count > 1 ? std::min(kMemoValue, total) : 0;
    for (int i = 1; i < count; ++i) {
        const ScheduleRow& p = rows.back();
        const Cents book = centsOf(p, &ScheduleRow::dResidual);
        ScheduleRow row{};
        row.nMonthsLeft = p.nMonthsLeft - p.nMonths;
        row.nMonths = std::min(row.nMonthsLeft, 12);
        row.nYear = year + i;
        row.bDeclining = (12.0 / row.nMonthsLeft) < r;
        Cents afa = 0;
        if (i == count - 1)
            afa = book - memoValue; // the rest; negative when the memo value is not reached
        else if (row.bDeclining)
            afa = toCents(((row.nMonths * p.dResidual) * r) * kOneTwelfth);
        else
            afa = toCents((p.dResidual / row.nMonthsLeft) * row.nMonths);
        row.dAfa = euros(afa);
        row.dResidual = euros(book - afa);
        if (row.bDeclining)
            row.dRate = r;
        else if (p.bDeclining)
            row.dRate = book != 0 ? row.dAfa / p.dResidual : l;
        else
            row.dRate = p.dRate;
        rows.push_back(row);
    }

    const Cents last = centsOf(rows.back(), &ScheduleRow::dAfa);
    if (last < 0) {
        rows.back().dAfa = 0.0;
        holdBackFromEarlierYears(rows, -last);
        recomputeBookValues(rows, total);
    }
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
    const Cents fifth = toCents(euros(total) / kPoolYears);
    std::vector<ScheduleRow> rows;
    Cents book = total;
    for (int i = 0; i < kPoolYears; ++i) {
        const Cents afa = i == kPoolYears - 1 ? book : fifth;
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
        cumulative += centsOf(row, &ScheduleRow::dAfa);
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
