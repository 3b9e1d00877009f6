#pragma once
// Writes the year's postings as the adviser's booking batch.

#include "register/export/account_map.h"
#include "register/export/posting.h"

#include <QDateTime>

#include <string>
#include <vector>

struct DatevBatchSettings {
    int advisor = 0;       // Beraternummer, 1001..9999999
    int client = 0;        // Mandantennummer, 1..99999
    int accountLength = 4; // Sachkontenlänge, 4..8
    int chart = 3;         // SKR03 or SKR04
    bool locked = false;   // Festschreibung
    int year = 0;          // the fiscal year: the calendar year
    std::string label;     // Bezeichnung, at most 30 characters; empty: "AfA JJJJ"
    QDateTime created;     // "erzeugt am", local time
};

struct DatevBatch {
    std::string bytes;               // the file, in Windows-1252
    std::vector<std::string> errors; // German; no file when there is one
};

// The batch of `postings`. Each posting becomes one line: its amount without
// sign, "S" with the debit account as Konto, the credit account as
// Gegenkonto, the day as TTMM, the document as Belegfeld 1 and the text, cut
// to 60 characters, as Buchungstext. Account numbers shorter than the account
// length are filled with zeros on the right (4830 is 48300 at length 5).
// Errors: settings out of range, no posting, a posting outside the year, an
// amount of zero or above 9,999,999,999.99, an account the map lacks or that
// is longer than the account length, a document that is not 1..36 letters,
// digits or "_$&%*+-/".
DatevBatch MakeDatevBatch(const DatevBatchSettings& settings, const std::vector<Posting>& postings,
                          const AccountMap& accounts);

// The name the batch of `year` gets unless the user chooses another:
// "EXTF_Buchungsstapel_AfA_JJJJ.csv".
std::string DefaultDatevFileName(int year);

// True for a file name (without directory) the adviser's import takes:
// "EXTF_" at the start and ".csv" at the end.
bool IsDatevFileName(const std::string& fileName);

// Makes the batch and replaces `path` with it atomically; the errors, or none.
// A file name that does not start with "EXTF_" is an error.
std::vector<std::string> ExportDatevBatch(const std::string& path,
                                          const DatevBatchSettings& settings,
                                          const std::vector<Posting>& postings,
                                          const AccountMap& accounts);
