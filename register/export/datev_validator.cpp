#include "register/export/datev_validator.h"

#include "register/export/amount_format.h"
#include "register/export/cp1252.h"
#include "register/export/datev_format.h"

#include <optional>

namespace {

struct Field {
    std::string text; // without the quotes, inner quotes single
    bool quoted = false;
};

// Splits a line at ';' outside quotes; nothing for a malformed quote.
std::optional<std::vector<Field>> SplitLine(std::string_view line) {
    std::vector<Field> fields;
    size_t i = 0;
    while (true) {
        Field field;
        if (i < line.size() && line[i] == '"') {
            field.quoted = true;
            ++i;
            while (true) {
                if (i >= line.size())
                    return std::nullopt;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field.text += line[i++];
            }
            if (i < line.size() && line[i] != ';')
                return std::nullopt;
        } else {
            while (i < line.size() && line[i] != ';') {
                if (line[i] == '"')
                    return std::nullopt;
                field.text += line[i++];
            }
        }
        fields.push_back(std::move(field));
        if (i >= line.size())
            return fields;
        ++i; // the ';'
    }
}

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<long long> NumberOf(const Field& field) {
    if (field.quoted || !AllDigits(field.text) || field.text.size() > 12)
        return std::nullopt;
    return std::stoll(field.text);
}

std::optional<int> DayOf(const Field& field) {
    const std::optional<long long> value = NumberOf(field);
    if (!value || field.text.size() != 8 || !IsValidDay(static_cast<int>(*value)))
        return std::nullopt;
    return static_cast<int>(*value);
}

class Checker {
public:
    std::vector<DatevFinding> findings;

    void add(int line, int field, std::string reason) {
        findings.push_back({line, field, std::move(reason)});
    }

    // The header's numbers the booking lines are checked against.
    int from = 0;
    int to = 0;
    int accountLength = 0;

    void header(int line, const std::vector<Field>& f) {
        if (static_cast<int>(f.size()) != kDatevHeaderFieldCount) {
            add(line, 0,
                std::to_string(kDatevHeaderFieldCount) + " Felder erwartet, " +
                    std::to_string(f.size()) + " gefunden");
            return;
        }
        const auto text = [&](int n, std::string_view expected) {
            const Field& field = f[static_cast<size_t>(n - 1)];
            if (!field.quoted || field.text != expected)
                add(line, n, "\"" + std::string(expected) + "\" erwartet");
        };
        const auto number = [&](int n, long long expected) {
            if (NumberOf(f[static_cast<size_t>(n - 1)]) != expected)
                add(line, n, std::to_string(expected) + " erwartet");
        };
        const auto empty = [&](int n) {
            const Field& field = f[static_cast<size_t>(n - 1)];
            if (field.quoted || !field.text.empty())
                add(line, n, "leeres Feld erwartet");
        };
        const auto shortText = [&](int n, size_t max) {
            const Field& field = f[static_cast<size_t>(n - 1)];
            if (!field.quoted || field.text.size() > max)
                add(line, n,
                    "Text in Anführungszeichen mit höchstens " + std::to_string(max) +
                        " Zeichen erwartet");
        };
        text(1, "EXTF");
        number(2, kDatevHeaderVersion);
        number(3, kDatevCategoryBatch);
        text(4, "Buchungsstapel");
        number(5, kDatevBatchFormatVersion);
        const Field& created = f[5];
        if (created.quoted || created.text.size() != 17 || !AllDigits(created.text) ||
            !IsValidDay(std::stoi(created.text.substr(0, 8))))
            add(line, 6, "Zeitstempel JJJJMMTTHHMMSSmmm erwartet");
        empty(7);
        shortText(8, 2);
        shortText(9, 25);
        shortText(10, 25);
        const std::optional<long long> advisor = NumberOf(f[10]);
        if (!advisor || *advisor < 1001 || *advisor > 9999999)
            add(line, 11, "Beraternummer 1001 bis 9999999 erwartet");
        const std::optional<long long> client = NumberOf(f[11]);
        if (!client || *client < 1 || *client > 99999)
            add(line, 12, "Mandantennummer 1 bis 99999 erwartet");
        const std::optional<int> fiscalStart = DayOf(f[12]);
        if (!fiscalStart)
            add(line, 13, "Beginn des Wirtschaftsjahres JJJJMMTT erwartet");
        const std::optional<long long> length = NumberOf(f[13]);
        if (!length || *length < 4 || *length > 8)
            add(line, 14, "Sachkontenlänge 4 bis 8 erwartet");
        else
            accountLength = static_cast<int>(*length);
        const std::optional<int> dateFrom = DayOf(f[14]);
        const std::optional<int> dateTo = DayOf(f[15]);
        if (!dateFrom)
            add(line, 15, "Datum vom JJJJMMTT erwartet");
        if (!dateTo)
            add(line, 16, "Datum bis JJJJMMTT erwartet");
        if (fiscalStart && dateFrom && dateTo) {
            // The fiscal year is one year long from its start.
            const int fiscalEnd = *fiscalStart + 10000 - 1;
            if (*dateFrom < *fiscalStart || *dateTo > fiscalEnd || *dateFrom > *dateTo ||
                YearOf(*dateFrom) != YearOf(*dateTo))
                add(line, 16, "Zeitraum nicht innerhalb eines Wirtschaftsjahres");
            else {
                from = *dateFrom;
                to = *dateTo;
            }
        }
        shortText(17, kDatevMaxLabel);
        const Field& dictation = f[17];
        if (!dictation.quoted ||
            !(dictation.text.empty() || (dictation.text.size() == 2 &&
                                         dictation.text.find_first_not_of(
                                             "ABCDEFGHIJKLMNOPQRSTUVWXYZ") == std::string::npos)))
            add(line, 18, "Diktatkürzel: leer oder zwei Großbuchstaben erwartet");
        const std::optional<long long> kind = NumberOf(f[18]);
        if (kind != 1 && kind != 2)
            add(line, 19, "Buchungstyp 1 oder 2 erwartet");
        const std::optional<long long> purpose = NumberOf(f[19]);
        if (!f[19].text.empty() && purpose != 0 && purpose != 30 && purpose != 40 &&
            purpose != 50 && purpose != 64)
            add(line, 20, "Rechnungslegungszweck 0, 30, 40, 50 oder 64 erwartet");
        const std::optional<long long> locked = NumberOf(f[20]);
        if (locked != 0 && locked != 1)
            add(line, 21, "Festschreibung 0 oder 1 erwartet");
        text(22, "EUR");
        empty(23);
        text(24, "");
        empty(25);
        empty(26);
        const Field& chart = f[26];
        if (!chart.quoted || chart.text.size() != 2 || !AllDigits(chart.text))
            add(line, 27, "Sachkontenrahmen aus zwei Ziffern erwartet");
        if (!f[27].text.empty() && !NumberOf(f[27]))
            add(line, 28, "ID der Branchenlösung: Zahl oder leer erwartet");
        empty(29);
        text(30, "");
        shortText(31, 16);
    }

    void columns(int line, const std::vector<Field>& f) {
        if (static_cast<int>(f.size()) != kDatevColumnCount) {
            add(line, 0, std::to_string(kDatevColumnCount) + " Spaltenüberschriften erwartet");
            return;
        }
        for (int i = 0; i < kDatevColumnCount; ++i) {
            const Field& field = f[static_cast<size_t>(i)];
            if (field.quoted ||
                Utf8FromCp1252(field.text) != kDatevColumnNames[static_cast<size_t>(i)])
                add(line, i + 1,
                    "Überschrift \"" + std::string(kDatevColumnNames[static_cast<size_t>(i)]) +
                        "\" erwartet");
        }
    }

    void account(int line, int n, const Field& field) {
        if (field.quoted || !AllDigits(field.text) || field.text.size() > 9)
            add(line, n, "Kontonummer aus 1 bis 9 Ziffern erwartet");
        else if (accountLength && static_cast<int>(field.text.size()) != accountLength)
            add(line, n, "Sachkonto mit " + std::to_string(accountLength) + " Stellen erwartet");
    }

    void booking(int line, const std::vector<Field>& f) {
        if (static_cast<int>(f.size()) != kDatevColumnCount) {
            add(line, 0,
                std::to_string(kDatevColumnCount) + " Felder erwartet, " +
                    std::to_string(f.size()) + " gefunden");
            return;
        }
        const Field& amount = f[datev_column::kAmount - 1];
        const size_t comma = amount.text.find(',');
        if (amount.quoted || comma == std::string::npos || comma < 1 || comma > 10 ||
            amount.text.size() != comma + 3 || !AllDigits(amount.text.substr(0, comma)) ||
            !AllDigits(amount.text.substr(comma + 1)))
            add(line, 1, "Umsatz ohne Vorzeichen mit Dezimalkomma erwartet (1234,56)");
        else if (amount.text.find_first_not_of("0,") == std::string::npos)
            add(line, 1, "Umsatz 0,00 ist nicht zulässig");
        const Field& side = f[datev_column::kDebitCredit - 1];
        if (!side.quoted || (side.text != "S" && side.text != "H"))
            add(line, 2, "\"S\" oder \"H\" erwartet");
        const Field& currency = f[datev_column::kCurrency - 1];
        if (!currency.quoted || currency.text.size() != 3 ||
            currency.text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") != std::string::npos)
            add(line, 3, "Währungskennzeichen aus drei Großbuchstaben erwartet");
        account(line, datev_column::kAccount, f[datev_column::kAccount - 1]);
        account(line, datev_column::kContraAccount, f[datev_column::kContraAccount - 1]);
        const Field& taxKey = f[datev_column::kTaxKey - 1];
        if (!taxKey.quoted ||
            !(taxKey.text.empty() || (taxKey.text.size() == 4 && AllDigits(taxKey.text))))
            add(line, 9, "BU-Schlüssel: leer oder vier Ziffern in Anführungszeichen erwartet");
        const Field& date = f[datev_column::kDocumentDate - 1];
        if (date.quoted || date.text.size() != 4 || !AllDigits(date.text))
            add(line, 10, "Belegdatum TTMM erwartet");
        else if (from) {
            const int day = MakeRegisterDay(YearOf(from), std::stoi(date.text.substr(2, 2)),
                                            std::stoi(date.text.substr(0, 2)));
            if (!IsValidDay(day) || day < from || day > to)
                add(line, 10, "Belegdatum nicht im Zeitraum des Kopfes");
        }
        const Field& document = f[datev_column::kDocumentField1 - 1];
        bool documentOk = document.quoted && document.text.size() <= kDatevMaxDocumentField1;
        for (char c : document.text) {
            const bool alnum =
                (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
            documentOk =
                documentOk && (alnum || kDatevDocumentFieldSigns.find(c) != std::string_view::npos);
        }
        if (!documentOk)
            add(line, 11, "Belegfeld 1: höchstens 36 Buchstaben, Ziffern oder _$&%*+-/");
        const Field& document2 = f[datev_column::kDocumentField2 - 1];
        if (!document2.quoted || document2.text.size() > 12)
            add(line, 12, "Belegfeld 2: Text mit höchstens 12 Zeichen erwartet");
        const Field& text = f[datev_column::kText - 1];
        if (!text.quoted || text.text.size() > kDatevMaxText)
            add(line, 14, "Buchungstext in Anführungszeichen mit höchstens 60 Zeichen erwartet");
        const Field& locked = f[datev_column::kLocked - 1];
        if (locked.quoted || !(locked.text.empty() || locked.text == "0" || locked.text == "1"))
            add(line, datev_column::kLocked, "Festschreibung: leer, 0 oder 1 erwartet");
        for (int n = 1; n <= kDatevColumnCount; ++n) {
            const bool filled =
                n <= 3 || (n >= 7 && n <= 12) || n == 14 || n == datev_column::kLocked;
            const Field& field = f[static_cast<size_t>(n - 1)];
            if (!filled && !field.text.empty())
                add(line, n, "leeres Feld erwartet");
        }
    }
};

} // namespace

std::vector<DatevFinding> ValidateDatevBatch(std::string_view bytes) {
    Checker checker;
    int bookings = 0;
    int number = 0;
    size_t start = 0;
    while (start < bytes.size()) {
        ++number;
        const size_t lf = bytes.find('\n', start);
        if (lf == std::string_view::npos || lf == start || bytes[lf - 1] != '\r') {
            checker.add(number, 0, "Zeile endet nicht mit CR LF");
            break;
        }
        const std::string_view line = bytes.substr(start, lf - 1 - start);
        start = lf + 1;
        bool charactersOk = true;
        for (char c : line) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x20 || byte == 0x7F || !IsDefinedCp1252Byte(byte))
                charactersOk = false;
        }
        if (!charactersOk) {
            checker.add(number, 0, "Steuerzeichen oder Byte außerhalb von Windows-1252");
            continue;
        }
        const std::optional<std::vector<Field>> fields = SplitLine(line);
        if (!fields) {
            checker.add(number, 0, "Anführungszeichen nicht paarig oder nicht verdoppelt");
            continue;
        }
        if (number == 1)
            checker.header(number, *fields);
        else if (number == 2)
            checker.columns(number, *fields);
        else {
            checker.booking(number, *fields);
            ++bookings;
        }
    }
    if (bookings == 0)
        checker.add(0, 0, "keine Buchungszeile");
    return checker.findings;
}
