#include "register/export/datev_batch.h"

#include "register/export/amount_format.h"
#include "register/export/atomic_file.h"
#include "register/export/cp1252.h"
#include "register/export/datev_format.h"

#include <QDate>
#include <QTime>

#include <algorithm>

namespace {

constexpr Cents kMaxDatevAmount = 999999999999; // 9,999,999,999.99

std::string Quoted(std::string_view cp1252) {
    std::string field = "\"";
    for (char c : cp1252) {
        field += c;
        if (c == '"')
            field += '"';
    }
    return field + "\"";
}

// Control characters have no place in a text field; they become spaces.
std::string TextField(const std::string& utf8, size_t maxChars) {
    std::string text = Cp1252FromUtf8(utf8);
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    if (text.size() > maxChars)
        text.resize(maxChars);
    return Quoted(text);
}

std::string Digits(int value, int width) {
    std::string text = std::to_string(value);
    return std::string(static_cast<size_t>(std::max(0, width - static_cast<int>(text.size()))),
                       '0') +
           text;
}

std::string Timestamp(const QDateTime& created) {
    const QDate date = created.date();
    const QTime time = created.time();
    return Digits(date.year(), 4) + Digits(date.month(), 2) + Digits(date.day(), 2) +
           Digits(time.hour(), 2) + Digits(time.minute(), 2) + Digits(time.second(), 2) +
           Digits(time.msec(), 3);
}

bool IsDocumentField(const std::string& text) {
    if (text.empty() || text.size() > kDatevMaxDocumentField1)
        return false;
    for (char c : text) {
        const bool alnum =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && kDatevDocumentFieldSigns.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

std::string HeaderLine(const DatevBatchSettings& settings) {
    const std::string year = Digits(settings.year, 4);
    const std::string label =
        settings.label.empty() ? "AfA " + std::to_string(settings.year) : settings.label;
    const std::string fields[kDatevHeaderFieldCount] = {
        "\"EXTF\"",
        std::to_string(kDatevHeaderVersion),
        std::to_string(kDatevCategoryBatch),
        "\"Buchungsstapel\"",
        std::to_string(kDatevBatchFormatVersion),
        Timestamp(settings.created),
        "",       // imported: set by the importing program
        "\"RE\"", // origin, as in the format's own example
        "\"\"",   // exported by
        "\"\"",   // imported by
        std::to_string(settings.advisor),
        std::to_string(settings.client),
        year + "0101", // start of the fiscal year
        std::to_string(settings.accountLength),
        year + "0101",
        year + "1231",
        TextField(label, kDatevMaxLabel),
        "\"\"", // dictation mark
        "1",    // financial accounting
        "0",    // accounting purpose: independent of it
        settings.locked ? "1" : "0",
        "\"EUR\"",
        "",
        "\"\"",
        "",
        "",
        "\"" + Digits(settings.chart, 2) + "\"",
        "",
        "",
        "\"\"",
        "\"\"",
    };
    std::string line;
    for (int i = 0; i < kDatevHeaderFieldCount; ++i)
        line += (i ? ";" : "") + fields[i];
    return line + "\r\n";
}

std::string ColumnLine() {
    std::string line;
    for (int i = 0; i < kDatevColumnCount; ++i)
        line += (i ? ";" : "") + Cp1252FromUtf8(kDatevColumnNames[static_cast<size_t>(i)]);
    return line + "\r\n";
}

} // namespace

DatevBatch MakeDatevBatch(const DatevBatchSettings& settings, const std::vector<Posting>& postings,
                          const AccountMap& accounts) {
    DatevBatch batch;
    std::vector<std::string>& errors = batch.errors;
    if (settings.advisor < 1001 || settings.advisor > 9999999)
        errors.push_back("Die Beraternummer muss zwischen 1001 und 9999999 liegen.");
    if (settings.client < 1 || settings.client > 99999)
        errors.push_back("Die Mandantennummer muss zwischen 1 und 99999 liegen.");
    if (settings.accountLength < 4 || settings.accountLength > 8)
        errors.push_back("Die Sachkontenlänge muss zwischen 4 und 8 liegen.");
    if (settings.chart != 3 && settings.chart != 4)
        errors.push_back("Der Kontenrahmen muss SKR03 oder SKR04 sein.");
    if (settings.year < 1000 || settings.year > 9999 || !settings.created.isValid())
        errors.push_back("Jahr oder Erstellungszeitpunkt fehlen.");
    if (postings.empty())
        errors.push_back("Für dieses Jahr gibt es nichts zu buchen.");
    if (!errors.empty())
        return batch;

    const auto accountNumber = [&](AccountRef ref, const Posting& posting) -> std::string {
        const AccountEntry* entry = accounts.find(settings.chart, ref);
        const std::string what =
            std::string(AccountPurposeWord(ref.purpose)) + " (" + AssetGroupWord(ref.group) + ")";
        if (!entry) {
            errors.push_back("Kein Konto für " + what + " in SKR0" +
                             std::to_string(settings.chart) + " (Beleg " + posting.document + ").");
            return {};
        }
        if (entry->account.size() > static_cast<size_t>(settings.accountLength)) {
            errors.push_back("Das Konto " + entry->account + " für " + what +
                             " ist länger als die Sachkontenlänge.");
            return {};
        }
        return entry->account +
               std::string(static_cast<size_t>(settings.accountLength) - entry->account.size(),
                           '0');
    };

    std::string body;
    for (const Posting& posting : postings) {
        const std::string where = " (Beleg " + posting.document.substr(0, 40) + ")";
        if (YearOf(posting.date) != settings.year || !IsValidDay(posting.date))
            errors.push_back("Buchungsdatum außerhalb des Jahres " + std::to_string(settings.year) +
                             where + ".");
        if (posting.amount == 0 || posting.amount > kMaxDatevAmount ||
            posting.amount < -kMaxDatevAmount)
            errors.push_back("Betrag 0,00 oder zu groß für DATEV" + where + ".");
        if (!IsDocumentField(posting.document))
            errors.push_back("Belegfeld \"" + posting.document.substr(0, 40) +
                             "\": 1 bis 36 Buchstaben, Ziffern oder _$&%*+-/ erwartet.");
        const std::string debit = accountNumber(posting.debit, posting);
        const std::string credit = accountNumber(posting.credit, posting);
        if (!errors.empty())
            continue;
        // A negative amount moves the other way: the same accounts, "H".
        std::string fields[kDatevColumnCount];
        fields[datev_column::kAmount - 1] =
            FormatCentsWithComma(posting.amount < 0 ? -posting.amount : posting.amount);
        fields[datev_column::kDebitCredit - 1] = posting.amount < 0 ? "\"H\"" : "\"S\"";
        fields[datev_column::kCurrency - 1] = "\"EUR\"";
        fields[datev_column::kAccount - 1] = debit;
        fields[datev_column::kContraAccount - 1] = credit;
        fields[datev_column::kTaxKey - 1] = "\"\"";
        fields[datev_column::kDocumentDate - 1] =
            Digits(DayOfMonthOf(posting.date), 2) + Digits(MonthOf(posting.date), 2);
        fields[datev_column::kDocumentField1 - 1] = Quoted(posting.document);
        fields[datev_column::kDocumentField2 - 1] = "\"\"";
        fields[datev_column::kText - 1] = TextField(posting.text, kDatevMaxText);
        fields[datev_column::kLocked - 1] = settings.locked ? "1" : "0";
        for (int i = 0; i < kDatevColumnCount; ++i)
            body += (i ? ";" : "") + fields[i];
        body += "\r\n";
    }
    if (errors.empty())
        batch.bytes = HeaderLine(settings) + ColumnLine() + body;
    return batch;
}

std::string DefaultDatevFileName(int year) {
    return "EXTF_Buchungsstapel_AfA_" + std::to_string(year) + ".csv";
}

bool IsDatevFileName(const std::string& fileName) {
    const auto endsWith = [&](std::string_view end) {
        if (fileName.size() < end.size())
            return false;
        for (size_t i = 0; i < end.size(); ++i) {
            char c = fileName[fileName.size() - end.size() + i];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != end[i])
                return false;
        }
        return true;
    };
    return fileName.rfind("EXTF_", 0) == 0 && fileName.size() > 9 && endsWith(".csv");
}

std::vector<std::string> ExportDatevBatch(const std::string& path,
                                          const DatevBatchSettings& settings,
                                          const std::vector<Posting>& postings,
                                          const AccountMap& accounts) {
    const size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!IsDatevFileName(name))
        return {"Der Dateiname muss mit EXTF_ beginnen und auf .csv enden."};
    DatevBatch batch = MakeDatevBatch(settings, postings, accounts);
    if (!batch.errors.empty())
        return batch.errors;
    if (std::string error = WriteFileAtomically(path, batch.bytes); !error.empty())
        return {error};
    return {};
}
