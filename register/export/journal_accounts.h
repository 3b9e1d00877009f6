#pragma once
// The account names of the plain-text books. Each name is the root of its
// class (assets, income, expenses) and a path below it; the defaults are
// German and may be replaced one by one.

#include "register/export/posting.h"

#include <map>
#include <optional>
#include <string>

struct JournalAccounts {
    // Root names of the five classes (the Beancount file declares them).
    std::string assets = "Vermögen";
    std::string liabilities = "Verbindlichkeiten";
    std::string equity = "Eigenkapital";
    std::string income = "Erträge";
    std::string expenses = "Aufwand";
    // The path below the root, by "purpose" or, for the purposes with one
    // account per group, "purpose:group" (the words of the account table).
    std::map<std::string, std::string> paths;

    // The full name, root included; empty when the map has no path for it.
    std::string nameOf(AccountRef account) const;
};

JournalAccounts DefaultJournalAccounts();

// Why a full account name cannot stand in a journal (empty components,
// blanks, a component not starting with a capital letter or a digit, signs
// other than '-'), or nothing when it can.
std::optional<std::string> JournalAccountNameProblem(const std::string& name);
