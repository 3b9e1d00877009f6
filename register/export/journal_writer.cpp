#include "register/export/journal_writer.h"

#include "register/export/amount_format.h"
#include "register/export/atomic_file.h"

#include <algorithm>
#include <set>

namespace {

// The names of both accounts of every posting, in the order of the postings;
// errors for an account without a usable name.
struct ResolvedPosting {
    const Posting* posting;
    std::string debit;
    std::string credit;
};

std::vector<ResolvedPosting> Resolve(const std::vector<Posting>& postings,
                                     const JournalAccounts& names,
                                     std::vector<std::string>& errors) {
    std::vector<ResolvedPosting> resolved;
    std::set<std::string> reported;
    const auto nameOf = [&](AccountRef account) {
        std::string name = names.nameOf(account);
        std::optional<std::string> problem =
            name.empty()
                ? std::optional<std::string>("Kein Kontoname für " +
                                             std::string(AccountPurposeWord(account.purpose)) +
                                             " (" + AssetGroupWord(account.group) + ")")
                : JournalAccountNameProblem(name);
        if (problem && reported.insert(*problem).second)
            errors.push_back(*problem + ".");
        return name;
    };
    for (const Posting& posting : postings)
        resolved.push_back({&posting, nameOf(posting.debit), nameOf(posting.credit)});
    return resolved;
}

// A description on one line, without the signs that would end it early
// (';' starts a comment in hledger's descriptions).
std::string OneLine(const std::string& text) {
    std::string line;
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        line += byte < 0x20 || byte == 0x7F ? ' ' : c == ';' ? ',' : c;
    }
    return line;
}

std::string QuotedForBeancount(const std::string& text) {
    std::string quoted = "\"";
    for (char c : OneLine(text)) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Amount(Cents amount) {
    return FormatCentsWithPoint(amount) + " EUR";
}

std::set<std::string> AccountsOf(const std::vector<ResolvedPosting>& resolved) {
    std::set<std::string> accounts;
    for (const ResolvedPosting& r : resolved) {
        accounts.insert(r.debit);
        accounts.insert(r.credit);
    }
    return accounts;
}

} // namespace

JournalFile MakeLedgerJournal(const std::vector<Posting>& postings, const JournalAccounts& names) {
    JournalFile file;
    const std::vector<ResolvedPosting> resolved = Resolve(postings, names, file.errors);
    if (!file.errors.empty())
        return file;
    std::string& text = file.text;
    text = "; Buchungen aus dem Anlagenverzeichnis\n\ncommodity EUR\n";
    for (const std::string& account : AccountsOf(resolved))
        text += "account " + account + "\n";
    for (const ResolvedPosting& r : resolved) {
        const Posting& p = *r.posting;
        std::string code;
        for (char c : OneLine(p.document))
            code += c == ')' ? '-' : c;
        text += "\n" + FormatDayIso(p.date) + " * (" + code + ") " + OneLine(p.text) + "\n";
        text += "    " + r.debit + "  " + Amount(p.amount) + "\n";
        text += "    " + r.credit + "  " + Amount(-p.amount) + "\n";
    }
    return file;
}

JournalFile MakeBeancountFile(const std::vector<Posting>& postings, const JournalAccounts& names) {
    JournalFile file;
    const std::vector<ResolvedPosting> resolved = Resolve(postings, names, file.errors);
    for (const std::string* root :
         {&names.assets, &names.liabilities, &names.equity, &names.income, &names.expenses})
        if (JournalAccountNameProblem(*root + ":X"))
            file.errors.push_back("Wurzelname \"" + *root + "\" ist kein gültiger Kontoname.");
    if (!file.errors.empty())
        return file;
    std::string& text = file.text;
    text = "; Buchungen aus dem Anlagenverzeichnis\n\n"
           "option \"operating_currency\" \"EUR\"\n"
           "option \"name_assets\" " +
           QuotedForBeancount(names.assets) +
           "\n"
           "option \"name_liabilities\" " +
           QuotedForBeancount(names.liabilities) +
           "\n"
           "option \"name_equity\" " +
           QuotedForBeancount(names.equity) +
           "\n"
           "option \"name_income\" " +
           QuotedForBeancount(names.income) +
           "\n"
           "option \"name_expenses\" " +
           QuotedForBeancount(names.expenses) + "\n\n";
    if (!postings.empty()) {
        const auto earliest =
            std::min_element(postings.begin(), postings.end(),
                             [](const Posting& a, const Posting& b) { return a.date < b.date; });
        const std::string opened = FormatDayIso(MakeRegisterDay(YearOf(earliest->date), 1, 1));
        for (const std::string& account : AccountsOf(resolved))
            text += opened + " open " + account + " EUR\n";
    }
    for (const ResolvedPosting& r : resolved) {
        const Posting& p = *r.posting;
        text += "\n" + FormatDayIso(p.date) + " * " + QuotedForBeancount(p.text) + "\n";
        text += "  beleg: " + QuotedForBeancount(p.document) + "\n";
        text += "  " + r.debit + "  " + Amount(p.amount) + "\n";
        text += "  " + r.credit + "  " + Amount(-p.amount) + "\n";
    }
    return file;
}

std::vector<std::string> ExportLedgerJournal(const std::string& path,
                                             const std::vector<Posting>& postings,
                                             const JournalAccounts& names) {
    JournalFile file = MakeLedgerJournal(postings, names);
    if (file.errors.empty())
        if (std::string error = WriteFileAtomically(path, file.text); !error.empty())
            file.errors.push_back(error);
    return file.errors;
}

std::vector<std::string> ExportBeancountFile(const std::string& path,
                                             const std::vector<Posting>& postings,
                                             const JournalAccounts& names) {
    JournalFile file = MakeBeancountFile(postings, names);
    if (file.errors.empty())
        if (std::string error = WriteFileAtomically(path, file.text); !error.empty())
            file.errors.push_back(error);
    return file.errors;
}
