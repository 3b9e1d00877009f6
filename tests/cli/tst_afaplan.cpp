// afaplan run as a process, as scripts use it.
#include <QProcess>
#include <QTest>

#ifndef AFAPLAN_PATH
#error "AFAPLAN_PATH must name the afaplan executable"
#endif

namespace {

struct Run {
    int exitCode;
    QString out;
    QString err;
};

Run afaplan(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral(AFAPLAN_PATH), arguments);
    if (!process.waitForFinished(20000))
        return {-1, {}, QStringLiteral("did not finish")};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

class TestAfaplan : public QObject {
    Q_OBJECT
private slots:
    void printsTheSchedule_data();
    void printsTheSchedule();
    void formats_data();
    void formats();
    void refusesBadInput_data();
    void refusesBadInput();
    void tellsTheLawOnStandardError();
    void carriesTheHintsInJson();
    void printsTheHintsAlone_data();
    void printsTheHintsAlone();
    void namesTheRuleAppliedInJson();
    void followsTheChosenTreatment_data();
    void followsTheChosenTreatment();
    void keepsAnExplicitVatRateWithAHint();
    void readsTheLawForSmallAmounts();
    void printsTheProjectVersion();
};

void TestAfaplan::printsTheSchedule_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("lastRow");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("firstHint"); // the first line on standard error; none when empty

    // By the plain rule, asked for with --ohne-rechtsstand.

    QTest::newRow("declining from July 2006")
        << QStringList{"--date",   "01.07.2006", "--amount",          "10000", "--years", "10",
                       "--format", "csv",        "--ohne-rechtsstand"}
        << "2006;30.00;Degressiv;1500.00;1500.00;8500.00"
        << "2016;40.00;Linear;139.01;9999.00;1.00" << 11 << "";
    QTest::newRow("German thousands, two-digit year")
        << QStringList{"--date", "1.7.06",   "--amount", "10.000,00",         "--years",
                       "10",     "--format", "csv",      "--ohne-rechtsstand"}
        << "2006;30.00;Degressiv;1500.00;1500.00;8500.00"
        << "2016;40.00;Linear;139.01;9999.00;1.00" << 11 << "";
    QTest::newRow("English thousands")
        << QStringList{"--date", "01.07.2006", "--amount", "10,000.00",         "--years",
                       "10",     "--format",   "csv",      "--ohne-rechtsstand"}
        << "2006;30.00;Degressiv;1500.00;1500.00;8500.00"
        << "2016;40.00;Linear;139.01;9999.00;1.00" << 11 << "";
    QTest::newRow("without memo") << QStringList{"--date",    "01.07.2006",
                                                 "--amount",  "10000",
                                                 "--years",   "10",
                                                 "--format",  "csv",
                                                 "--no-memo", "--ohne-rechtsstand"}
                                  << "2006;30.00;Degressiv;1500.00;1500.00;8500.00"
                                  << "2016;40.00;Linear;140.01;10000.00;0.00" << 11 << "";
    QTest::newRow("gross 1190 at 19 % is 1000 net")
        << QStringList{"--date",
                       "1.4.2007",
                       "--amount",
                       "1190,00",
                       "--years",
                       "5",
                       "--gross",
                       "--vat",
                       "19",
                       "--linear",
                       "--format",
                       "csv",
                       "--ohne-rechtsstand"}
        << "2007;20.00;Linear;150.00;150.00;850.00"
        << "2012;20.00;Linear;49.00;999.00;1.00" << 6 << "";
    // Posted in cents: no negative year, no "-0.00", rows that add up.
    QTest::newRow("memo value held back instead of a negative year")
        << QStringList{"--date",   "01.02.2006", "--amount",          "500", "--years", "15",
                       "--format", "csv",        "--ohne-rechtsstand"}
        << "2006;20.00;Degressiv;91.67;91.67;408.33"
        << "2021;24.49;Linear;0.00;499.00;1.00" << 16 << "";
    QTest::newRow("the book value clears to 0.00")
        << QStringList{"--date", "15.12.2008", "--amount", "4036.67", "--years",
                       "52",     "--no-memo",  "--format", "csv",     "--ohne-rechtsstand"}
        << "2008;5.77;Degressiv;19.41;19.41;4017.26"
        << "2060;5.91;Linear;27.25;4036.67;0.00" << 53
        << "Hinweis: Degressive AfA ist für Anschaffungen im Jahr 2008 nicht zulässig";
    QTest::newRow("six sixths add up")
        << QStringList{"--date",   "01.01.2020", "--amount", "100000", "--years",           "6",
                       "--linear", "--no-memo",  "--format", "csv",    "--ohne-rechtsstand"}
        << "2020;16.67;Linear;16666.67;16666.67;83333.33"
        << "2025;16.67;Linear;16666.65;100000.00;0.00" << 6 << "";
    // By the law of the date of acquisition: without an option, or with
    // --rechtsstand, which says so.
    QTest::newRow("by the law without an option: March 2025 is straight-line")
        << QStringList{"--date",  "15.03.2025", "--amount", "10000",
                       "--years", "10",         "--format", "csv"}
        << "2025;10.00;Linear;833.33;833.33;9166.67"
        << "2035;10.00;Linear;165.67;9999.00;1.00" << 11 << "Hinweis: Berechnet nach § 7 Abs. 1";
    QTest::newRow("by the law without an option: a chair of 600 EUR at once")
        << QStringList{"--date",  "15.03.2025", "--amount", "600",
                       "--years", "13",         "--format", "csv"}
        << "2025;100.00;Sofortabzug;600.00;600.00;0.00"
        << "2025;100.00;Sofortabzug;600.00;600.00;0.00" << 1
        << "Hinweis: Berechnet nach § 6 Abs. 2 EStG";
    QTest::newRow("by the law: 25 % and the VAT rate of 2020")
        << QStringList{"--date",  "15.08.2020", "--amount",      "1160",     "--gross",
                       "--years", "10",         "--rechtsstand", "--format", "csv"}
        << "2020;25.00;Degressiv;104.17;104.17;895.83"
        << "2030;27.91;Linear;24.96;999.00;1.00" << 11
        << "Hinweis: Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 29.06.2020: degressiv 25 %";
    // The last row carries the rounding of every year before: 2031 is
    // 7,563.15 x 30 % = 2,268.945, rounded up.
    QTest::newRow("by the law: 30 % from July 2025")
        << QStringList{"--date", "10.09.2025",    "--amount", "50000", "--years",
                       "10",     "--rechtsstand", "--format", "csv"}
        << "2025;30.00;Degressiv;5000.00;5000.00;45000.00"
        << "2035;37.50;Linear;925.48;49999.00;1.00" << 11
        << "Hinweis: Berechnet nach § 7 Abs. 2 EStG i. d. F. vom 14.07.2025: degressiv 30 %";
    QTest::newRow("by the law: a low-value asset at once")
        << QStringList{"--date", "01.07.2018",    "--amount", "500", "--years",
                       "5",      "--rechtsstand", "--format", "csv"}
        << "2018;100.00;Sofortabzug;500.00;500.00;0.00"
        << "2018;100.00;Sofortabzug;500.00;500.00;0.00" << 1
        << "Hinweis: Berechnet nach § 6 Abs. 2 EStG i. d. F. vom 27.06.2017: Sofortabzug";
    QTest::newRow("by the law: the pool of 2008")
        << QStringList{"--date", "01.07.2008",    "--amount", "500", "--years",
                       "5",      "--rechtsstand", "--format", "csv"}
        << "2008;20.00;Sammelposten;100.00;100.00;400.00"
        << "2012;20.00;Sammelposten;100.00;500.00;0.00" << 5
        << "Hinweis: Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 14.08.2007: Sammelposten";
    QTest::newRow("by the law: a computer of 2021 over one year")
        << QStringList{"--date",        "01.03.2021",  "--amount", "1499",     "--years", "1",
                       "--rechtsstand", "--anlagegut", "6.14.3.2", "--format", "csv"}
        << "2021;100.00;Linear;1498.00;1498.00;1.00"
        << "2021;100.00;Linear;1498.00;1498.00;1.00" << 1
        << "Hinweis: Berechnet nach BMF-Schreiben vom 22.02.2022: Computerhardware";
    QTest::newRow("by the law: a computer of 2021 over one year, no memo value")
        << QStringList{"--date",    "01.03.2021", "--amount", "1499",        "--years", "1",
                       "--no-memo", "--format",   "csv",      "--anlagegut", "6.14.3.2"}
        << "2021;100.00;Linear;1499.00;1499.00;0.00"
        << "2021;100.00;Linear;1499.00;1499.00;0.00" << 1
        << "Hinweis: Berechnet nach BMF-Schreiben vom 22.02.2022: Computerhardware";
    QTest::newRow("immovable is straight-line")
        << QStringList{"--date", "01.07.2006",  "--amount", "10000", "--years",
                       "10",     "--immovable", "--format", "csv",   "--ohne-rechtsstand"}
        << "2006;10.00;Linear;500.00;500.00;9500.00"
        << "2016;10.00;Linear;499.00;9999.00;1.00" << 11 << "";
}

void TestAfaplan::printsTheSchedule() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, firstRow);
    QFETCH(QString, lastRow);
    QFETCH(int, rows);
    QFETCH(QString, firstHint);

    const Run run = afaplan(arguments);
    QCOMPARE(run.exitCode, 0);
    if (firstHint.isEmpty())
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    else
        QVERIFY2(run.err.startsWith(firstHint), qPrintable(run.err));
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), rows + 1);
    QCOMPARE(lines.at(0), QStringLiteral("Jahr;Prozent;Methode;AFA (EUR);AFA kum. (EUR);"
                                         "Restbuchwert (EUR)"));
    QCOMPARE(lines.at(1), firstRow);
    QCOMPARE(lines.last(), lastRow);
}

void TestAfaplan::formats_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");

    QTest::newRow("text") << "text"
                          << "Jahr  Prozent  Methode  AFA (EUR)  AFA kum. (EUR)  "
                             "Restbuchwert (EUR)\n"
                             "2010   100.00  Linear     4999.00         4999.00"
                             "                1.00\n";
    QTest::newRow("json") << "json"
                          << "{\n  \"plan\": [\n    {\"Jahr\": \"2010\", \"Prozent\": \"100.00\", "
                             "\"Methode\": \"Linear\", \"AFA (EUR)\": \"4999.00\", \"AFA kum. "
                             "(EUR)\": \"4999.00\", \"Restbuchwert (EUR)\": \"1.00\"}\n  ],\n"
                             "  \"hinweise\": []\n}\n";
}

void TestAfaplan::formats() {
    QFETCH(QString, format);
    QFETCH(QString, expected);
    const Run run = afaplan({"--date", "1.1.2010", "--amount", "5000", "--years", "1", "--format",
                             format, "--ohne-rechtsstand"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
}

void TestAfaplan::refusesBadInput_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");

    const QStringList good{"--date", "01.07.2006", "--amount", "10000", "--years", "10"};
    QTest::newRow("unreadable date")
        << QStringList{"--date", "1..7", "--amount", "10000", "--years", "10"}
        << "Das Datum '1..7' ist nicht lesbar";
    QTest::newRow("31 February") << QStringList{"--date", "31.02.2025", "--amount",
                                                "10000",  "--years",    "10"}
                                 << "Kein Plan: Den 31.02.2025 gibt es nicht.";
    QTest::newRow("month 13") << QStringList{"--date", "1.13.2025", "--amount",
                                             "10000",  "--years",   "10"}
                              << "Kein Plan: Den 01.13.2025 gibt es nicht.";
    QTest::newRow("year 1899") << QStringList{"--date", "1.1.1899", "--amount",
                                              "10000",  "--years",  "10"}
                               << "Kein Plan: Das Jahr 1899 liegt nicht zwischen 1950 und 2999.";
    QTest::newRow("five-digit year")
        << QStringList{"--date",  "15.08.20255", "--amount",          "10000",
                       "--years", "10",          "--ohne-rechtsstand"}
        << "Kein Plan: Das Jahr 20255 liegt nicht zwischen 1950 und 2999.";
    QTest::newRow("amount at the threshold")
        << QStringList{"--date",  "01.07.2006", "--amount",          "410,00",
                       "--years", "10",         "--ohne-rechtsstand"}
        << "Der Betrag muss über 410,00 EUR liegen";
    QTest::newRow("gross amount at the threshold")
        << QStringList{"--date", "01.07.2006", "--amount", "410", "--years",
                       "10",     "--gross",    "--vat",    "19",  "--ohne-rechtsstand"}
        << "Der Betrag muss über 410,00 EUR liegen";
    QTest::newRow("useful life zero")
        << QStringList{"--date", "01.07.2006", "--amount", "10000", "--years", "0"}
        << "Die Nutzungsdauer muss zwischen 1 und 999 Jahren liegen";
    QTest::newRow("useful life beyond the bound")
        << QStringList{"--date", "01.07.2006", "--amount", "10000", "--years", "2147483647"}
        << "Die Nutzungsdauer muss zwischen 1 und 999 Jahren liegen";
    QTest::newRow("amount too large to compute")
        << QStringList{"--date", "01.07.2006", "--amount", "1e308", "--years", "10"}
        << "Der Betrag '1e308' ist zu groß";
    QTest::newRow("amount too large for straight-line over one year")
        << QStringList{"--date", "01.01.2006", "--amount", "1e308", "--years", "1", "--linear"}
        << "Der Betrag '1e308' ist zu groß";
    QTest::newRow("gross without a rate, by the plain rule")
        << (good + QStringList{"--gross", "--ohne-rechtsstand"})
        << "Zu einem Bruttobetrag (--gross) gehört";
    QTest::newRow("rate not a number") << (good + QStringList{"--gross", "--vat", "neunzehn"})
                                       << "Der Steuersatz 'neunzehn' ist keine Prozentzahl";
    QTest::newRow("unknown option")
        << (good + QStringList{"--fast"}) << "Unbekannte Angabe '--fast'";
    QTest::newRow("missing value") << QStringList{"--date"} << "Zur Option --date fehlt der Wert";
    QTest::newRow("missing amount")
        << QStringList{"--date", "01.07.2006", "--years", "10"}
        << "Datum (--date), Betrag (--amount) und Nutzungsdauer (--years) sind anzugeben";
    QTest::newRow("unknown format")
        << (good + QStringList{"--format", "xml"}) << "Unbekanntes Ausgabeformat 'xml'";
}

void TestAfaplan::refusesBadInput() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Run run = afaplan(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
}

namespace {

const QString kNotAllowed2015 = "Degressive AfA ist für Anschaffungen im Jahr 2015 nicht zulässig "
                                "– bitte ‚Linear abschreiben' wählen.";
const QString kImmediate2018 = "Bis 800 EUR netto ist bei Anschaffung ab 2018 der Sofortabzug als "
                               "geringwertiges Wirtschaftsgut möglich (§ 6 Abs. 2 EStG).";
const QString kPool2018 = "Bei Anschaffung ab 2018 ist für ein Wirtschaftsgut über 250 bis 1.000 "
                          "EUR netto wahlweise ein Sammelposten möglich, der über 5 Jahre "
                          "aufgelöst wird (§ 6 Abs. 2a EStG).";

} // namespace

void TestAfaplan::tellsTheLawOnStandardError() {
    const Run declining = afaplan({"--date", "01.07.2015", "--amount", "10000", "--years", "10",
                                   "--format", "csv", "--ohne-rechtsstand"});
    QCOMPARE(declining.exitCode, 0);
    QCOMPARE(declining.err, "Hinweis: " + kNotAllowed2015 + "\n");
    // The schedule's figures stay those of the program's own rules.
    QVERIFY(declining.out.contains("2015;30.00;Degressiv;1500.00;1500.00;8500.00\n"));

    const Run two =
        afaplan({"--date", "01.07.2018", "--amount", "500", "--years", "5", "--ohne-rechtsstand"});
    QCOMPARE(two.exitCode, 0);
    QCOMPARE(two.err, "Hinweis: Degressive AfA ist für Anschaffungen im Jahr 2018 nicht zulässig – "
                      "bitte ‚Linear abschreiben' wählen.\nHinweis: " +
                          kImmediate2018 + "\nHinweis: " + kPool2018 + "\n");

    const Run linear = afaplan({"--date", "01.07.2015", "--amount", "10000", "--years", "10",
                                "--linear", "--ohne-rechtsstand"});
    QCOMPARE(linear.exitCode, 0);
    QVERIFY2(linear.err.isEmpty(), qPrintable(linear.err));
}

void TestAfaplan::carriesTheHintsInJson() {
    const Run run = afaplan({"--date", "01.07.2015", "--amount", "10000", "--years", "10",
                             "--format", "json", "--ohne-rechtsstand"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    const QString expectedHints = "  \"hinweise\": [\n    {\"text\": \"" + kNotAllowed2015 +
                                  "\", \"quelle\": \"§ 7 Abs. 2 EStG: nur für Anschaffungen vor "
                                  "dem 01.01.2011 (Fassung vom 21.12.2008)\"}\n  ]\n}\n";
    QVERIFY2(run.out.endsWith(expectedHints), qPrintable(run.out.right(400)));
    QVERIFY(
        run.out.startsWith("{\n  \"plan\": [\n    {\"Jahr\": \"2015\", \"Prozent\": \"30.00\""));
}

void TestAfaplan::printsTheHintsAlone_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    // The hints on where the plain rule departs from the law of the day.
    const QString k2006 = "Rechtsstand bei Anschaffung am 01.07.2006: degressive AfA bis zum "
                          "3-fachen des linearen Satzes, höchstens 30 % (§ 7 Abs. 2 EStG); "
                          "Sofortabzug als geringwertiges Wirtschaftsgut bis 410 EUR netto (§ 6 "
                          "Abs. 2 EStG); im ersten Jahr monatsgenau (§ 7 Abs. 1 Satz 4 EStG).";

    QTest::newRow("text") << QStringList{"--date",   "01.07.2018", "--amount",
                                         "500",      "--years",    "5",
                                         "--linear", "--hinweise", "--ohne-rechtsstand"}
                          << "Rechtsstand bei Anschaffung am 01.07.2018: degressive AfA nicht "
                             "zulässig (§ 7 Abs. 2 EStG); Sofortabzug als geringwertiges "
                             "Wirtschaftsgut bis 800 EUR netto (§ 6 Abs. 2 EStG); wahlweise "
                             "Sammelposten über 250 bis 1.000 EUR netto (§ 6 Abs. 2a EStG); im "
                             "ersten Jahr monatsgenau (§ 7 Abs. 1 Satz 4 EStG).\n" +
                                 kImmediate2018 +
                                 "\n  Quelle: § 6 Abs. 2 EStG i. d. F. des Gesetzes gegen "
                                 "schädliche Steuerpraktiken im Zusammenhang mit "
                                 "Rechteüberlassungen vom 27.06.2017 (BGBl. I S. 2074)\n" +
                                 kPool2018 +
                                 "\n  Quelle: § 6 Abs. 2a EStG i. d. F. des Gesetzes gegen "
                                 "schädliche Steuerpraktiken im Zusammenhang mit "
                                 "Rechteüberlassungen vom 27.06.2017 (BGBl. I S. 2074)\n";
    QTest::newRow("json") << QStringList{"--date",     "01.07.2015",
                                         "--amount",   "10000",
                                         "--years",    "10",
                                         "--format",   "json",
                                         "--hinweise", "--ohne-rechtsstand"}
                          << "{\n  \"rechtsstand\": \"Rechtsstand bei Anschaffung am 01.07.2015: "
                             "degressive AfA nicht zulässig (§ 7 Abs. 2 EStG); Sofortabzug als "
                             "geringwertiges Wirtschaftsgut bis 410 EUR netto (§ 6 Abs. 2 EStG); "
                             "wahlweise Sammelposten über 150 bis 1.000 EUR netto (§ 6 Abs. 2a "
                             "EStG); im ersten Jahr monatsgenau (§ 7 Abs. 1 Satz 4 EStG).\",\n"
                             "  \"hinweise\": [\n    {\"text\": \"" +
                                 kNotAllowed2015 +
                                 "\", \"quelle\": \"§ 7 Abs. 2 EStG: nur für Anschaffungen vor "
                                 "dem 01.01.2011 (Fassung vom 21.12.2008)\"}\n  ]\n}\n";
    QTest::newRow("json without hints")
        << QStringList{"--date", "01.07.2006", "--amount", "10000",      "--years",
                       "10",     "--format",   "json",     "--hinweise", "--ohne-rechtsstand"}
        << "{\n  \"rechtsstand\": \"" + k2006 + "\",\n  \"hinweise\": []\n}\n";
    QTest::newRow("text without hints")
        << QStringList{"--date",  "01.07.2006", "--amount",   "10000",
                       "--years", "10",         "--hinweise", "--ohne-rechtsstand"}
        << k2006 + "\nKeine Hinweise: der Plan entspricht dem Rechtsstand am Anschaffungstag.\n";
}

void TestAfaplan::printsTheHintsAlone() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    const Run run = afaplan(arguments);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(run.out, expected);
}

// --art and --software as the law of the date allows them: the plan's first
// row and a hint on standard error; a one-year life refused before 2021.
void TestAfaplan::followsTheChosenTreatment_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("firstRow");
    QTest::addColumn<QString>("hint");

    const QStringList pool2019{"--date", "15.05.2019",    "--amount", "500", "--years",
                               "13",     "--rechtsstand", "--format", "csv"};
    QTest::newRow("the immediate write-off, the pool named")
        << pool2019 << 0 << "2019;100.00;Sofortabzug;500.00;500.00;0.00"
        << "Hinweis: Wahlweise auch: Sammelposten (§ 6 Abs. 2a EStG) oder AfA über die "
           "Nutzungsdauer (§ 7 Abs. 1 EStG).";
    QTest::newRow("--art sammelposten")
        << pool2019 + QStringList{"--art", "sammelposten"} << 0
        << "2019;20.00;Sammelposten;100.00;100.00;400.00"
        << "Hinweis: Berechnet nach § 6 Abs. 2a EStG i. d. F. vom 27.06.2017: Sammelposten";
    QTest::newRow("--art afa") << pool2019 + QStringList{"--art", "afa"} << 0
                               << "2019;7.69;Linear;25.64;25.64;474.36"
                               << "Hinweis: Berechnet nach § 7 Abs. 1 Satz 1 EStG: linear";
    QTest::newRow("--art gwg above the limit gives way")
        << QStringList{"--date",        "15.05.2019", "--amount", "1200",     "--years", "13",
                       "--rechtsstand", "--art",      "gwg",      "--format", "csv"}
        << 0 << "2019;7.69;Linear;61.54;61.54;1138.46"
        << "Hinweis: Die Wahl „Sofortabzug als GWG“ ist für diese Anschaffung nicht zulässig "
           "(nur bis 800 EUR netto)";
    QTest::newRow("--art without the law")
        << QStringList{"--date", "15.05.2019",   "--amount", "1200", "--years",           "13",
                       "--art",  "sammelposten", "--format", "csv",  "--ohne-rechtsstand"}
        << 0 << "2019;23.08;Degressiv;184.62;184.62;1015.38"
        << "Hinweis: Die Wahl „Sammelposten“ gilt nur, wenn nach dem Rechtsstand gerechnet wird";
    QTest::newRow("an unknown --art") << pool2019 + QStringList{"--art", "abschreibung"} << 2 << ""
                                      << "afaplan: Unbekannte Art 'abschreibung' (afa, gwg oder "
                                         "sammelposten).";
    QTest::newRow("--software over one year in 2022")
        << QStringList{"--date", "01.03.2022",    "--amount",   "1499",     "--years",
                       "1",      "--rechtsstand", "--software", "--format", "csv"}
        << 0 << "2022;100.00;Linear;1498.00;1498.00;1.00"
        << "Hinweis: Berechnet nach BMF-Schreiben vom 22.02.2022: Computerhardware und Software";
    QTest::newRow("a computer of 2020 over one year is refused")
        << QStringList{"--date", "31.12.2020",    "--amount",    "1500",    "--years",
                       "1",      "--rechtsstand", "--anlagegut", "6.14.3.2"}
        << 2 << ""
        << "afaplan: Eine Nutzungsdauer von 1 Jahr gilt für Computerhardware und Software erst "
           "ab dem Jahr 2021";
    QTest::newRow("a VAT rate valid neither today nor then")
        << QStringList{"--date", "01.01.2021", "--amount", "1160",     "--gross", "--vat",
                       "16",     "--years",    "10",       "--format", "csv"}
        << 0 << "2021;25.00;Degressiv;250.00;250.00;750.00"
        << "Hinweis: Am Anschaffungstag galten 19 % (allgemein) und 7 % (ermäßigt) – der Plan "
           "rechnet mit 16 %.";
}

void TestAfaplan::followsTheChosenTreatment() {
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, firstRow);
    QFETCH(QString, hint);
    const Run run = afaplan(arguments);
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.contains(hint), qPrintable(run.err));
    if (firstRow.isEmpty())
        QVERIFY(run.out.isEmpty());
    else
        QCOMPARE(run.out.split('\n').value(1), firstRow);
}

void TestAfaplan::namesTheRuleAppliedInJson() {
    const Run run = afaplan({"--date", "01.07.2008", "--amount", "500", "--years", "5",
                             "--rechtsstand", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("  \"rechtsstand\": \"Berechnet nach § 6 Abs. 2a EStG i. d. F. vom "
                              "14.08.2007: Sammelposten über 150 bis 1.000 EUR netto, in 5 "
                              "Jahren je ein Fünftel.\",\n  \"hinweise\": ["),
             qPrintable(run.out));
    QVERIFY(run.out.contains("\"Methode\": \"Sammelposten\""));

    // Without an option the law is followed as well; by the plain rule there
    // is no such field.
    const Run byDefault =
        afaplan({"--date", "01.07.2008", "--amount", "500", "--years", "5", "--format", "json"});
    QCOMPARE(byDefault.out, run.out);
    const Run plain = afaplan({"--date", "01.07.2008", "--amount", "5000", "--years", "5",
                               "--format", "json", "--ohne-rechtsstand"});
    QCOMPARE(plain.exitCode, 0);
    QVERIFY(!plain.out.contains("\"rechtsstand\""));
}

void TestAfaplan::keepsAnExplicitVatRateWithAHint() {
    const Run run = afaplan({"--date", "15.08.2020", "--amount", "1160", "--gross", "--vat", "19",
                             "--years", "10", "--rechtsstand", "--format", "csv"});
    QCOMPARE(run.exitCode, 0);
    // 1160 / 1.19 = 974.79; 25 % for five months.
    QVERIFY2(run.out.contains("\n2020;25.00;Degressiv;101.54;101.54;873.25\n"),
             qPrintable(run.out));
    QVERIFY2(run.err.contains("Hinweis: Am Anschaffungstag galt der allgemeine Steuersatz von "
                              "16 % – der Plan rechnet mit 19 %.\n"),
             qPrintable(run.err));
}

void TestAfaplan::readsTheLawForSmallAmounts() {
    const Run run = afaplan({"--date", "01.07.2018", "--amount", "300", "--years", "5", "--linear",
                             "--hinweise", "--ohne-rechtsstand"});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains("Bis 800 EUR netto ist bei Anschaffung ab 2018 der Sofortabzug"),
             qPrintable(run.out));
    const Run zero =
        afaplan({"--date", "01.07.2018", "--amount", "0", "--years", "5", "--hinweise"});
    QCOMPARE(zero.exitCode, 2);
}

void TestAfaplan::printsTheProjectVersion() {
    // The same number as the package and the metainfo: the project's version.
    const Run run = afaplan({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QStringLiteral("afaplan " PROJECT_VERSION "\n"));
    QVERIFY(run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestAfaplan)
#include "tst_afaplan.moc"
