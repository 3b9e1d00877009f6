#pragma once
// Names for the numbers passed to the record-store library: the flags of
// KALMIR_OpenDB, and the fields of the two shipped tables, "AfA-Tabelle.dbd" and
// "Steuersaetze.dbd", as the table generator writes them and the program reads them.
// Header only: the library, the program, the generator and the tests name them
// without linking anything more.

#include <cstdint>

// The seven flags after the path of KALMIR_OpenDB, position by position (kalmir.h).
namespace open_flag {
// First: whether writes are refused.
inline constexpr int32_t kWritable = 0;
inline constexpr int32_t kReadOnly = 1;
// Second: whether a missing or empty file becomes a new, empty table.
inline constexpr int32_t kMustExist = 0;
inline constexpr int32_t kCreate = 1;
// Fifth: whether the table's integrity is checked while opening.
inline constexpr int32_t kUnchecked = 0;
inline constexpr int32_t kChecked = 1;
// Third, fourth, sixth and seventh: without effect.
inline constexpr int32_t kReserved = 0;
} // namespace open_flag

// Fields of the records of the asset table (its categories use only their name).
namespace asset_field {
inline constexpr int32_t kNumber = 0;   // official number ("3.4.2.1"), empty when unknown
inline constexpr int32_t kName = 1;     // what the tree and the alphabetical list show
inline constexpr int32_t kYears = 2;    // useful life in years
inline constexpr int32_t kRate = 3;     // linear rate in percent ("7.14")
inline constexpr int32_t kRemark = 4;   // note of the official table
inline constexpr int32_t kMovable = 5;  // "1" movable asset, "0" not
inline constexpr int32_t kEvidence = 6; // "belegt", "teilbelegt" or "unbelegt"
inline constexpr int32_t kCount = 7;
} // namespace asset_field

// Fields of the records of the VAT table.
namespace vat_field {
inline constexpr int32_t kCode = 0;       // short name ("19")
inline constexpr int32_t kName = 1;       // what the list "Steuern:" shows
inline constexpr int32_t kLegalBasis = 2; // the provision of the law
inline constexpr int32_t kRate1 = 3;      // rate in percent
inline constexpr int32_t kRate2 = 4;      // an earlier rate in percent, may be empty
inline constexpr int32_t kValidFrom1 = 5; // day from which kRate1 holds ("01.01.2007")
inline constexpr int32_t kValidFrom2 = 6; // day from which kRate2 holds
} // namespace vat_field
