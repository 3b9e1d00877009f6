#include "calc/law_table.h"

#include "calc/schedule.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <numeric>

namespace {

std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        parts.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
        if (tab == std::string_view::npos)
            return parts;
        start = tab + 1;
    }
}

std::optional<int> readInt(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<double> readNumber(std::string_view text) {
    double value = 0.0;
    const auto result =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() ||
        value < 0.0)
        return std::nullopt;
    return value;
}

// A decimal figure as an exact fraction: "2.5" is 5/2, "30" is 30/1. At most
// six digits and three decimals, so that the terms stay small.
std::optional<Fraction> readExactNumber(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view decimals =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.empty() || decimals.size() > 3 || whole.size() + decimals.size() > 6 ||
        (point != std::string_view::npos && decimals.empty()))
        return std::nullopt;
    std::int64_t num = 0;
    std::int64_t den = 1;
    for (const std::string_view part : {whole, decimals})
        for (const char digit : part) {
            if (digit < '0' || digit > '9')
                return std::nullopt;
            num = num * 10 + (digit - '0');
        }
    for (size_t i = 0; i < decimals.size(); ++i)
        den *= 10;
    const std::int64_t divisor = num == 0 ? den : std::gcd(num, den);
    return Fraction{num / divisor, den / divisor};
}

// "TT.MM.JJJJ"; empty gives `open`.
std::optional<DayKey> readDay(std::string_view text, DayKey open) {
    if (text.empty())
        return open;
    if (text.size() != 10 || text[2] != '.' || text[5] != '.')
        return std::nullopt;
    const auto day = readInt(text.substr(0, 2));
    const auto month = readInt(text.substr(3, 2));
    const auto year = readInt(text.substr(6, 4));
    if (!day || !month || !year || *month < 1 || *month > 12 || *day < 1 || *day > 31)
        return std::nullopt;
    return MakeDayKey(*year, *month, *day);
}

enum Column { kRule, kFrom, kTo, kFactor, kRate, kAmount, kAmountTo, kKind, kSource, kColumns };

template <typename Rule> bool overlaps(const std::vector<Rule>& rules) {
    std::vector<RulePeriod> periods;
    for (const Rule& rule : rules)
        periods.push_back(rule.period);
    std::sort(periods.begin(), periods.end(),
              [](const RulePeriod& a, const RulePeriod& b) { return a.from < b.from; });
    for (size_t i = 1; i < periods.size(); ++i)
        if (periods[i].from <= periods[i - 1].to)
            return true;
    return false;
}

std::vector<VatRule> ofKind(const std::vector<VatRule>& rules, VatKind kind) {
    std::vector<VatRule> chosen;
    std::copy_if(rules.begin(), rules.end(), std::back_inserter(chosen),
                 [kind](const VatRule& rule) { return rule.kind == kind; });
    return chosen;
}

} // namespace

double DecliningRule::factorValue() const {
    return static_cast<double>(factor.num) / static_cast<double>(factor.den);
}

double DecliningRule::capPercent() const {
    return static_cast<double>(cap.num) * 100.0 / static_cast<double>(cap.den);
}

DepreciationRule DecliningRule::over(int years) const {
    const int months = years > 0 && years <= kMaxUsefulLife ? 12 * years : 0;
    if (!allowed())
        return {{0, 1}, {0, 1}, months};
    return {factor, cap, months};
}

const VatRule* VatRuleOn(const LawTable& table, VatKind kind, DayKey day) {
    for (const VatRule& rule : table.vat)
        if (rule.kind == kind && rule.period.contains(day))
            return &rule;
    return nullptr;
}

std::optional<LawTable> ParseLawTable(std::string_view text, std::string* error) {
    LawTable table;
    bool headingSeen = false;
    int lineNumber = 0;
    const auto fail = [&](const char* what) {
        *error = "Zeile " + std::to_string(lineNumber) + ": " + what;
        return std::nullopt;
    };
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        const std::vector<std::string_view> cells = splitTabs(line);
        if (cells.size() != kColumns)
            return fail("erwartet werden 9 Spalten");
        if (!headingSeen) {
            headingSeen = true;
            if (cells[kRule] != "Regel")
                return fail("die Kopfzeile fehlt");
            continue;
        }
        const auto from = readDay(cells[kFrom], kOpenStart);
        const auto to = readDay(cells[kTo], kOpenEnd);
        if (!from || !to || *from > *to)
            return fail("Zeitraum unlesbar");
        const RulePeriod period{*from, *to};
        const std::string source(cells[kSource]);
        if (source.empty())
            return fail("die Quelle fehlt");

        const std::string_view rule = cells[kRule];
        if (rule == "degressiv") {
            const auto factor = readExactNumber(cells[kFactor]);
            const auto capPercent = readExactNumber(cells[kRate]);
            if (!factor || !capPercent || capPercent->num > 100 * capPercent->den)
                return fail("Faktor oder Höchstsatz unlesbar");
            const std::int64_t divisor = std::gcd(capPercent->num, capPercent->den * 100);
            const Fraction cap{capPercent->num / divisor, capPercent->den * 100 / divisor};
            table.declining.push_back({period, *factor, cap, source});
        } else if (rule == "gwg") {
            const auto limit = readNumber(cells[kAmount]);
            if (!limit)
                return fail("Betrag unlesbar");
            const std::string_view compulsory = cells[kKind];
            if (!compulsory.empty() && compulsory != "ja")
                return fail("Pflicht unlesbar");
            table.lowValue.push_back({period, *limit, source, compulsory == "ja"});
        } else if (rule == "sammelposten") {
            const auto lower = readNumber(cells[kAmount]);
            const auto upper = readNumber(cells[kAmountTo]);
            const std::string_view mandatory = cells[kKind];
            if (!lower || !upper || *lower >= *upper || (mandatory != "ja" && mandatory != "nein"))
                return fail("Betrag, Betrag bis oder Pflicht unlesbar");
            table.pool.push_back({period, *lower, *upper, mandatory == "ja", source});
        } else if (rule == "halbjahresregel") {
            table.halfYear.push_back({period, source});
        } else if (rule == "umsatzsteuer") {
            const auto percent = readNumber(cells[kRate]);
            const std::string_view kind = cells[kKind];
            if (!percent || (kind != "allgemein" && kind != "ermäßigt"))
                return fail("Satz oder Art unlesbar");
            table.vat.push_back({period, kind == "allgemein" ? VatKind::General : VatKind::Reduced,
                                 *percent, source});
        } else if (rule == "edv") {
            if (cells[kKind].empty())
                return fail("die Nummer des Anlageguts fehlt");
            table.computer.push_back({period, std::string(cells[kKind]), source});
        } else {
            return fail("unbekannte Regel");
        }
    }
    if (!headingSeen) {
        *error = "die Tabelle ist leer";
        return std::nullopt;
    }
    if (overlaps(table.declining) || overlaps(table.lowValue) || overlaps(table.pool) ||
        overlaps(table.halfYear) || overlaps(ofKind(table.vat, VatKind::General)) ||
        overlaps(ofKind(table.vat, VatKind::Reduced)) || overlaps(table.computer)) {
        *error = "Zeiträume einer Regel überschneiden sich";
        return std::nullopt;
    }
    return table;
}

const LawTable& ShippedLawTable() {
    static const LawTable table = [] {
        std::string error;
        auto parsed = ParseLawTable(kShippedLawTableText, &error);
        if (!parsed) {
            // The tests read the same text, so this is only reached with a table
            // broken after them; the program then gives no hints.
            std::fprintf(stderr, "rechtsstand.tsv: %s\n", error.c_str());
            return LawTable{};
        }
        return std::move(*parsed);
    }();
    return table;
}
