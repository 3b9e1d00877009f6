#pragma once

#include "register/year_report.h"

#include <string>

// The figures of a year as canonical text, for the lock of a year: one line
// per record, fields separated by tabs, amounts as "1234.56", rows in the
// order of the report (the store's order of ids), Kennzahlen in the order of
// the form table. Names and notes are left out, so that they may change in a
// locked year; the same figures always give the same bytes.
std::string YearSnapshotText(const YearReport& report);

// The SHA-256 of the snapshot text, as 64 lowercase hex digits.
std::string YearSnapshotHash(const std::string& snapshotText);
