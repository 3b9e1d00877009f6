#pragma once
// The adviser's batch file: the booking batch ("Buchungsstapel", category 21,
// format version 13) of the public batch format with header version 700.
// Lines end in CR LF, fields are separated by ';', texts stand in double
// quotes with inner quotes doubled, the character set is Windows-1252.

#include <array>
#include <string_view>

constexpr int kDatevHeaderVersion = 700;
constexpr int kDatevCategoryBatch = 21;
constexpr int kDatevBatchFormatVersion = 13;
constexpr int kDatevHeaderFieldCount = 31;
constexpr int kDatevColumnCount = 125;

// The column numbers (from 1) the register fills.
namespace datev_column {
constexpr int kAmount = 1;          // Umsatz, without sign
constexpr int kDebitCredit = 2;     // "S" or "H", of Konto
constexpr int kCurrency = 3;        // WKZ Umsatz
constexpr int kAccount = 7;         // Konto
constexpr int kContraAccount = 8;   // Gegenkonto (ohne BU-Schlüssel)
constexpr int kTaxKey = 9;          // BU-Schlüssel
constexpr int kDocumentDate = 10;   // Belegdatum, TTMM
constexpr int kDocumentField1 = 11; // Belegfeld 1
constexpr int kDocumentField2 = 12; // Belegfeld 2
constexpr int kText = 14;           // Buchungstext
constexpr int kLocked = 114;        // Festschreibung
} // namespace datev_column

// Longest texts, in characters of Windows-1252.
constexpr size_t kDatevMaxText = 60;
constexpr size_t kDatevMaxDocumentField1 = 36;
constexpr size_t kDatevMaxLabel = 30;

// The column line: the 125 headings in order (UTF-8 here).
extern const std::array<std::string_view, kDatevColumnCount> kDatevColumnNames;

// The characters Belegfeld 1 may hold besides letters and digits.
constexpr std::string_view kDatevDocumentFieldSigns = "_$&%*+-/";
