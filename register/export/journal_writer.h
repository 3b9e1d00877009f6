#pragma once
// The year's postings as plain-text books: a journal that hledger and ledger
// both read, and a Beancount file that declares its root names and opens its
// accounts.

#include "register/export/journal_accounts.h"

#include <string>
#include <vector>

struct JournalFile {
    std::string text;                // UTF-8, LF
    std::vector<std::string> errors; // German; no text when there is one
};

// Each posting is one transaction dated on its day, marked cleared, with the
// document as its code and the text as its description; the debit account
// takes the amount, the credit account its negative, both in EUR. The
// accounts used are declared at the top. Errors: an account without a name
// or with a name a journal cannot hold.
JournalFile MakeLedgerJournal(const std::vector<Posting>& postings, const JournalAccounts& names);

// The same for Beancount: the root names as options, EUR as the operating
// currency, every account opened on the first day of the earliest posting's
// year, the document as metadata "beleg".
JournalFile MakeBeancountFile(const std::vector<Posting>& postings, const JournalAccounts& names);

// Make the file and replace `path` with it atomically; the errors, or none.
std::vector<std::string> ExportLedgerJournal(const std::string& path,
                                             const std::vector<Posting>& postings,
                                             const JournalAccounts& names);
std::vector<std::string> ExportBeancountFile(const std::string& path,
                                             const std::vector<Posting>& postings,
                                             const JournalAccounts& names);
