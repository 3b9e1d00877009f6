#include "cli/afaplan_options.h"

const char* const kAfaplanUsage =
    "Aufruf: afaplan --date DATUM --amount BETRAG --years JAHRE\n"
    "               [--gross --vat PROZENT] [--linear] [--no-memo] [--immovable]\n"
    "               [--ohne-rechtsstand] [--anlagegut NR] [--format text|csv|json]\n"
    "               [--hinweise]\n"
    "       afaplan --version\n"
    "\n"
    "Berechnet den Abschreibungsplan (AfA) eines Wirtschaftsguts wie Norvalo.\n"
    "  --date      Anschaffungsdatum, z. B. 01.07.2006\n"
    "  --amount    Betrag in EUR, z. B. 10000 oder 1234,50 (netto, mit --gross brutto)\n"
    "  --years     Nutzungsdauer in Jahren\n"
    "  --gross     der Betrag ist brutto; --vat nennt den Steuersatz in Prozent (ohne\n"
    "              --vat: der allgemeine Satz am Anschaffungstag)\n"
    "  --linear    nur linear abschreiben\n"
    "  --no-memo   keinen Erinnerungswert von 1 EUR buchen\n"
    "  --immovable unbewegliches Wirtschaftsgut (immer linear)\n"
    "  --format    Ausgabe als Tabelle (text), CSV oder JSON\n"
    "  --ohne-rechtsstand nicht nach dem Rechtsstand am Anschaffungstag rechnen, sondern\n"
    "              nach festen Regeln (degressiv ab 2006 höchstens 30 %, Beträge bis\n"
    "              410,00 EUR ohne Plan); ohne diese Option rechnet afaplan nach dem\n"
    "              Recht des Anschaffungstags (--rechtsstand sagt es ausdrücklich)\n"
    "  --anlagegut Nummer des Anlageguts in der AfA-Tabelle, z. B. 6.14.3.2\n"
    "  --hinweise  nur der Rechtsstand am Anschaffungstag und die Hinweise, ohne Plan\n"
    "\n"
    "Hinweise zum Rechtsstand (degressive AfA, GWG-Grenze, Sammelposten, Halbjahresregel)\n"
    "stehen bei text und csv auf der Fehlerausgabe, bei json im Feld \"hinweise\".\n";

std::optional<AfaplanOptions> ParseAfaplanOptions(const std::vector<std::string>& args,
                                                  std::string* error) {
    AfaplanOptions options;
    bool haveDate = false;
    bool haveAmount = false;
    bool haveYears = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&](std::string* target, bool* seen) {
            if (i + 1 >= args.size()) {
                *error = "Zur Option " + arg + " fehlt der Wert.";
                return false;
            }
            *target = args[++i];
            if (seen)
                *seen = true;
            return true;
        };
        if (arg == "--date") {
            if (!value(&options.date, &haveDate))
                return std::nullopt;
        } else if (arg == "--amount") {
            if (!value(&options.amount, &haveAmount))
                return std::nullopt;
        } else if (arg == "--years") {
            if (!value(&options.years, &haveYears))
                return std::nullopt;
        } else if (arg == "--vat") {
            std::string vat;
            if (!value(&vat, nullptr))
                return std::nullopt;
            options.vat = vat;
        } else if (arg == "--format") {
            std::string format;
            if (!value(&format, nullptr))
                return std::nullopt;
            if (format == "text") {
                options.format = OutputFormat::Text;
            } else if (format == "csv") {
                options.format = OutputFormat::Csv;
            } else if (format == "json") {
                options.format = OutputFormat::Json;
            } else {
                *error = "Unbekanntes Ausgabeformat '" + format + "' (text, csv oder json).";
                return std::nullopt;
            }
        } else if (arg == "--gross") {
            options.gross = true;
        } else if (arg == "--linear") {
            options.linear = true;
        } else if (arg == "--no-memo") {
            options.memo = false;
        } else if (arg == "--immovable") {
            options.immovable = true;
        } else if (arg == "--hinweise") {
            options.hintsOnly = true;
        } else if (arg == "--rechtsstand") {
            options.byLaw = true;
        } else if (arg == "--ohne-rechtsstand") {
            options.byLaw = false;
        } else if (arg == "--anlagegut") {
            if (!value(&options.assetNumber, nullptr))
                return std::nullopt;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
            return options;
        } else if (arg == "--version") {
            options.version = true;
            return options;
        } else {
            *error = "Unbekannte Angabe '" + arg + "'.";
            return std::nullopt;
        }
    }
    if (!haveDate || !haveAmount || !haveYears) {
        *error = "Datum (--date), Betrag (--amount) und Nutzungsdauer (--years) sind anzugeben.";
        return std::nullopt;
    }
    if (options.gross && !options.vat && !options.byLaw) {
        *error = "Zu einem Bruttobetrag (--gross) gehört ohne Rechtsstand der Steuersatz "
                 "(--vat PROZENT).";
        return std::nullopt;
    }
    return options;
}
