// The adviser's booking batch: what it writes for a year of every kind of
// asset, that the validator accepts all of it and finds each fault, and the
// refusals of the writer.
#include "register/export/datev_batch.h"
#include "register/export/datev_format.h"
#include "register/export/datev_validator.h"

#include "register_export_fixture.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

DatevBatchSettings Settings(int chart = 3) {
    DatevBatchSettings settings;
    settings.advisor = 29098;
    settings.client = 55003;
    settings.chart = chart;
    settings.year = fixture::kYear;
    settings.created = fixture::Created();
    return settings;
}

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t end = line.find(';', start);
        fields.push_back(line.substr(start, end - start));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

QString Describe(const std::vector<DatevFinding>& findings) {
    QStringList lines;
    for (const DatevFinding& f : findings)
        lines << QStringLiteral("Zeile %1 Feld %2: %3")
                     .arg(f.line)
                     .arg(f.field)
                     .arg(QString::fromStdString(f.reason));
    return lines.join('\n');
}

// Every file a test makes goes through the validator.
DatevBatch ValidBatch(const DatevBatchSettings& settings, const std::vector<Posting>& postings) {
    DatevBatch batch = MakeDatevBatch(settings, postings, ParseAccountMap(kShippedAccountMapText));
    if (batch.errors.empty()) {
        const std::vector<DatevFinding> findings = ValidateDatevBatch(batch.bytes);
        if (!findings.empty())
            qWarning().noquote() << Describe(findings);
        Q_ASSERT_X(findings.empty(), "ValidBatch", "the validator refuses a written batch");
    }
    return batch;
}

// The text with the first `from` replaced, or an empty text without one.
std::string Replace(std::string text, const QByteArray& from, const QByteArray& to) {
    const size_t at = text.find(from.toStdString());
    return at == std::string::npos ? std::string()
                                   : text.replace(at, size_t(from.size()), to.toStdString());
}

} // namespace

class TestDatevBatch : public QObject {
    Q_OBJECT
private slots:
    void headerFollowsTheSettings_data();
    void headerFollowsTheSettings();
    void bookingLinesCarryTheYear_data();
    void bookingLinesCarryTheYear();
    void textsAreQuotedCutAndInWindows1252();
    void negativeAmountTurnsTheSide();
    void refusesWhatTheImportWouldRefuse_data();
    void refusesWhatTheImportWouldRefuse();
    void validatorFindsEachFault_data();
    void validatorFindsEachFault();
    void fileNamesStartWithExtf_data();
    void fileNamesStartWithExtf();
    void exportReplacesTheFileAtomically();
};

void TestDatevBatch::headerFollowsTheSettings_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("accountLength");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("header");
    QTest::newRow("SKR03, defaults: not locked")
        << 3 << 4 << false << ""
        << "\"EXTF\";700;21;\"Buchungsstapel\";13;20260130140440439;;\"RE\";\"\";\"\";29098;"
           "55003;20250101;4;20250101;20251231;\"AfA 2025\";\"\";1;0;0;\"EUR\";;\"\";;;\"03\";;;"
           "\"\";\"\"";
    QTest::newRow("SKR04, length 6, locked, own label")
        << 4 << 6 << true << "Abschreibungen 2025"
        << "\"EXTF\";700;21;\"Buchungsstapel\";13;20260130140440439;;\"RE\";\"\";\"\";29098;"
           "55003;20250101;6;20250101;20251231;\"Abschreibungen 2025\";\"\";1;0;1;\"EUR\";;\"\";"
           ";;\"04\";;;\"\";\"\"";
}

void TestDatevBatch::headerFollowsTheSettings() {
    QFETCH(int, chart);
    QFETCH(int, accountLength);
    QFETCH(bool, locked);
    QFETCH(QString, label);
    QFETCH(QString, header);
    DatevBatchSettings settings = Settings(chart);
    settings.accountLength = accountLength;
    settings.locked = locked;
    settings.label = label.toStdString();
    const DatevBatch batch = ValidBatch(settings, fixture::Postings());
    QVERIFY(batch.errors.empty());
    const std::vector<std::string> lines = fixture::Lines(batch.bytes);
    QCOMPARE(QString::fromStdString(lines.at(0)), header);
    QCOMPARE(Split(lines.at(0)).size(), size_t(kDatevHeaderFieldCount));
    QVERIFY(lines.at(1).starts_with("Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;WKZ"));
    QVERIFY(lines.at(1).ends_with(";EU-Steuersatz (Ursprung);Abw. Skontokonto"));
    for (size_t i = 2; i < lines.size(); ++i)
        QCOMPARE(Split(lines[i]).at(datev_column::kLocked - 1), std::string(locked ? "1" : "0"));
}

void TestDatevBatch::bookingLinesCarryTheYear_data() {
    QTest::addColumn<int>("chart");
    QTest::addColumn<int>("accountLength");
    QTest::addColumn<bool>("lowValue");
    QTest::addColumn<QStringList>("bookings"); // amount, side, account, contra, day, document
    QTest::newRow("SKR03 with the GWG write-off")
        << 3 << 4 << true << QStringList{"166,67 \"S\" 4830 0420 3112 \"A-0001\"",
                                         "3333,33 \"S\" 4832 0320 1508 \"A-0002\"",
                                         "15416,67 \"S\" 2315 0320 1508 \"A-0002\"",
                                         "720,00 \"S\" 4855 0480 3112 \"A-0003\"",
                                         "1000,00 \"S\" 4822 0027 3112 \"A-0005\"",
                                         "600,00 \"S\" 4830 0490 3103 \"A-0006\"",
                                         "4200,00 \"S\" 2310 0490 3103 \"A-0006\"",
                                         "370,00 \"S\" 4862 0485 3112 \"SP-2025\"",
                                         "200,00 \"S\" 4862 0485 3112 \"SP-2021\""};
    QTest::newRow("SKR04 at length 5 without the GWG write-off")
        << 4 << 5 << false << QStringList{"166,67 \"S\" 62200 06500 3112 \"A-0001\"",
                                          "3333,33 \"S\" 62220 05200 1508 \"A-0002\"",
                                          "15416,67 \"S\" 48550 05200 1508 \"A-0002\"",
                                          "1000,00 \"S\" 62000 01350 3112 \"A-0005\"",
                                          "600,00 \"S\" 62200 06900 3103 \"A-0006\"",
                                          "4200,00 \"S\" 68950 06900 3103 \"A-0006\"",
                                          "370,00 \"S\" 62640 06750 3112 \"SP-2025\"",
                                          "200,00 \"S\" 62640 06750 3112 \"SP-2021\""};
}

void TestDatevBatch::bookingLinesCarryTheYear() {
    QFETCH(int, chart);
    QFETCH(int, accountLength);
    QFETCH(bool, lowValue);
    QFETCH(QStringList, bookings);
    DatevBatchSettings settings = Settings(chart);
    settings.accountLength = accountLength;
    const std::vector<Posting> postings = fixture::Postings(lowValue);
    const DatevBatch batch = ValidBatch(settings, postings);
    QVERIFY(batch.errors.empty());
    const std::vector<std::string> lines = fixture::Lines(batch.bytes);
    QStringList written;
    Cents total = 0;
    for (size_t i = 2; i < lines.size(); ++i) {
        const std::vector<std::string> f = Split(lines[i]);
        QCOMPARE(f.size(), size_t(kDatevColumnCount));
        QCOMPARE(f[2], std::string("\"EUR\""));
        written << QString::fromStdString(f[0] + " " + f[1] + " " + f[6] + " " + f[7] + " " + f[9] +
                                          " " + f[10]);
        total += QString::fromStdString(f[0]).remove(',').toLongLong();
    }
    QCOMPARE(written, bookings);
    QCOMPARE(total, fixture::Total(postings));
}

void TestDatevBatch::textsAreQuotedCutAndInWindows1252() {
    std::vector<Posting> postings = fixture::Postings();
    postings[1].text = "Tür \"groß\" – 5 €\nzweite Zeile Łódź";
    postings[2].text = std::string(70, 'x');
    const DatevBatch batch = ValidBatch(Settings(), postings);
    QVERIFY(batch.errors.empty());
    const std::vector<std::string> lines = fixture::Lines(batch.bytes);
    QCOMPARE(Split(lines.at(2)).at(datev_column::kText - 1),
             std::string("\"AfA Laptop \"\"Pro\"\" 14\""));
    QCOMPARE(Split(lines.at(3)).at(datev_column::kText - 1),
             std::string("\"T\xFCr \"\"gro\xDF\"\" \x96 5 \x80 zweite Zeile ?\xF3"
                         "d?\""));
    QCOMPARE(Split(lines.at(4)).at(datev_column::kText - 1), "\"" + std::string(60, 'x') + "\"");
    QVERIFY(lines.at(1).find("Gegenkonto (ohne BU-Schl\xFCssel)") != std::string::npos);
}

void TestDatevBatch::negativeAmountTurnsTheSide() {
    // A correction (AfA taken back) keeps its accounts and posts to Haben.
    std::vector<Posting> postings = fixture::Postings();
    postings[0].amount = -16667;
    const DatevBatch batch = ValidBatch(Settings(), postings);
    QVERIFY(batch.errors.empty());
    const std::vector<std::string> f = Split(fixture::Lines(batch.bytes).at(2));
    QCOMPARE(f[0] + " " + f[1] + " " + f[6] + " " + f[7], std::string("166,67 \"H\" 4830 0420"));
}

void TestDatevBatch::refusesWhatTheImportWouldRefuse_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::newRow("advisor below 1001") << "advisor"
                                        << "Beraternummer";
    QTest::newRow("client above 99999") << "client"
                                        << "Mandantennummer";
    QTest::newRow("account length 9") << "length"
                                      << "Sachkontenlänge";
    QTest::newRow("nothing to post") << "empty"
                                     << "nichts zu buchen";
    QTest::newRow("a posting of another year") << "year"
                                               << "außerhalb des Jahres 2025";
    QTest::newRow("an amount of zero") << "zero"
                                       << "Betrag 0,00";
    QTest::newRow("a space in the inventory number") << "document"
                                                     << "Belegfeld \"A 0001\"";
    QTest::newRow("an account the map lacks") << "map"
                                              << "Kein Konto für afa (kfz)";
    QTest::newRow("an account longer than the length") << "long"
                                                       << "länger als die Sachkontenlänge";
}

void TestDatevBatch::refusesWhatTheImportWouldRefuse() {
    QFETCH(QString, fault);
    QFETCH(QString, message);
    DatevBatchSettings settings = Settings();
    std::vector<Posting> postings = fixture::Postings();
    AccountMap accounts = ParseAccountMap(kShippedAccountMapText);
    if (fault == "advisor")
        settings.advisor = 1000;
    else if (fault == "client")
        settings.client = 100000;
    else if (fault == "length")
        settings.accountLength = 9;
    else if (fault == "empty")
        postings.clear();
    else if (fault == "year")
        postings[3].date = 20260101;
    else if (fault == "zero")
        postings[3].amount = 0;
    else if (fault == "document")
        postings[0].document = "A 0001";
    else if (fault == "map")
        accounts = ParseAccountMap("03\t*\tanlage\t0400\tAnlagen\tnein\t-\n");
    else if (fault == "long")
        accounts = ParseAccountMap("03\t*\tafa\t48300\tAfA\tnein\t-\n03\t*\tanlage\t0400\tAnlagen"
                                   "\tnein\t-\n");
    const DatevBatch batch = MakeDatevBatch(settings, postings, accounts);
    QVERIFY(batch.bytes.empty());
    const QString errors = QString::fromStdString(
        std::accumulate(batch.errors.begin(), batch.errors.end(), std::string(),
                        [](std::string all, const std::string& e) { return all + e + "\n"; }));
    QVERIFY2(errors.contains(message), qPrintable(errors));
}

void TestDatevBatch::validatorFindsEachFault_data() {
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("field");
    const auto row = [](const char* name, const QByteArray& from, const QByteArray& to, int line,
                        int field) {
        QTest::newRow(name) << from << to << line << field;
    };
    row("LF without CR", "\r\n3333,33", "\n3333,33", 3, 0);
    row("header version of an older format", ";700;", ";510;", 1, 2);
    row("another category", ";21;", ";16;", 1, 3);
    row("advisor number too short", ";29098;", ";999;", 1, 11);
    row("range beyond the fiscal year", ";20251231;", ";20260131;", 1, 16);
    row("a heading changed", ";Belegfeld 1;", ";Belegfeld1;", 2, 11);
    row("amount with a point", "\n166,67;", "\n166.67;", 3, 1);
    row("amount of zero", "\n166,67;", "\n0,00;", 3, 1);
    row("negative amount", "\n166,67;", "\n-166,67;", 3, 1);
    row("side neither S nor H", "\n166,67;\"S\"", "\n166,67;\"X\"", 3, 2);
    row("account shorter than the length", ";4830;0420;", ";483;0420;", 3, 7);
    row("day that does not exist", ";3112;\"A-0001\"", ";3102;\"A-0001\"", 3, 10);
    row("day without leading zero", ";3103;\"A-0006\"", ";313;\"A-0006\"", 8, 10);
    row("document with a space", "\"A-0001\"", "\"A 0001\"", 3, 11);
    row("text of 61 characters", "\"AfA Drehbank\"", "\"" + QByteArray(61, 'y') + "\"", 8, 14);
    row("a field the register leaves empty", "\"EUR\";;;;", "\"EUR\";1,5;;;", 3, 4);
    row("unpaired quote", "\"AfA Drehbank\"", "\"AfA \"Drehbank\"", 8, 0);
    row("byte Windows-1252 leaves undefined", "AfA Drehbank",
        "AfA Dreh\x81"
        "bank",
        8, 0);
    row("a line short of fields", ";;\r\n370,00", ";\r\n370,00", 9, 0);
}

void TestDatevBatch::validatorFindsEachFault() {
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(int, line);
    QFETCH(int, field);
    const DatevBatch batch = ValidBatch(Settings(), fixture::Postings());
    QVERIFY(batch.errors.empty());
    const std::string broken = Replace(batch.bytes, from, to);
    QVERIFY(!broken.empty());
    const std::vector<DatevFinding> findings = ValidateDatevBatch(broken);
    QVERIFY2(std::any_of(findings.begin(), findings.end(),
                         [&](const DatevFinding& f) { return f.line == line && f.field == field; }),
             qPrintable(Describe(findings)));
}

void TestDatevBatch::fileNamesStartWithExtf_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("the name proposed for a year")
        << QString::fromStdString(DefaultDatevFileName(2025)) << true;
    QTest::newRow("upper-case extension") << "EXTF_AfA.CSV" << true;
    QTest::newRow("lower-case prefix") << "extf_AfA.csv" << false;
    QTest::newRow("prefix alone") << "EXTF_.csv" << false;
    QTest::newRow("no prefix") << "Buchungsstapel.csv" << false;
    QTest::newRow("other extension") << "EXTF_AfA.txt" << false;
}

void TestDatevBatch::fileNamesStartWithExtf() {
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    QCOMPARE(IsDatevFileName(name.toStdString()), accepted);
}

void TestDatevBatch::exportReplacesTheFileAtomically() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const AccountMap accounts = ParseAccountMap(kShippedAccountMapText);
    const std::string wrongName = dir.filePath("AfA_2025.csv").toStdString();
    QCOMPARE(ExportDatevBatch(wrongName, Settings(), fixture::Postings(), accounts).size(),
             size_t(1));
    QVERIFY(!QFile::exists(QString::fromStdString(wrongName)));

    const QString path = dir.filePath("EXTF_AfA_2025.csv");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(100000, 'o'));
    old.close();
    QVERIFY(
        ExportDatevBatch(path.toStdString(), Settings(), fixture::Postings(), accounts).empty());
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    QCOMPARE(bytes.toStdString(), ValidBatch(Settings(), fixture::Postings()).bytes);
    QVERIFY(ValidateDatevBatch(bytes.toStdString()).empty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"EXTF_AfA_2025.csv"});
}

QTEST_GUILESS_MAIN(TestDatevBatch)
#include "tst_datev_batch.moc"
