// The spreadsheet CSV: the exact bytes the writer makes, the reader reading
// them back, and each row the reader cannot read named with its line.
#include "register/export/csv_reader.h"
#include "register/export/csv_writer.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The columns of a takeover: what a spreadsheet gives for assets bought
// before the register.
std::vector<TableColumn> TakeoverColumns() {
    return {{"Inventar", ColumnType::Text, true, true},
            {"Bezeichnung", ColumnType::Text},
            {"Anschaffung", ColumnType::Date},
            {"Betrag", ColumnType::Amount},
            {"Jahre", ColumnType::Integer},
            {"Buchwert", ColumnType::Amount, true}};
}

Table SampleTable() {
    Table table;
    table.columns = TakeoverColumns();
    table.rows = {
        {TextCell("A-0001"), TextCell("Laptop; 14\" \"Pro\""), DateCell(20250910),
         AmountCell(150000), IntegerCell(3), AmountCell(133333)},
        {TextCell(""), TextCell("Regal\r\nzweite Zeile"), DateCell(20240229), AmountCell(-1250),
         IntegerCell(-1), TableCell{}},
        {TableCell{}, TextCell("Übergröße €"), DateCell(19991231), AmountCell(5), IntegerCell(0),
         AmountCell(0)},
    };
    return table;
}

const char kSampleCsv[] = "\xEF\xBB\xBFInventar;Bezeichnung;Anschaffung;Betrag;Jahre;Buchwert\r\n"
                          "A-0001;\"Laptop; 14\"\" \"\"Pro\"\"\";10.09.2025;1500,00;3;1333,33\r\n"
                          ";\"Regal\r\nzweite Zeile\";29.02.2024;-12,50;-1;\r\n"
                          ";Übergröße €;31.12.1999;0,05;0;0,00\r\n";

QString Problems(const CsvReadResult& result) {
    QStringList lines;
    for (const CsvProblem& p : result.problems)
        lines << QString::number(p.line) + ": " + QString::fromStdString(p.reason);
    return lines.join('\n');
}

} // namespace

Q_DECLARE_METATYPE(TableRow)

class TestCsvTable : public QObject {
    Q_OBJECT
private slots:
    void writesTheSpreadsheetDialect();
    void readsBackWhatItWrites();
    void readsWhatSpreadsheetsAlsoWrite_data();
    void readsWhatSpreadsheetsAlsoWrite();
    void namesEachUnreadableRow_data();
    void namesEachUnreadableRow();
    void refusesAHeaderThatDoesNotFit_data();
    void refusesAHeaderThatDoesNotFit();
    void writerRefusesCellsThatDoNotFit_data();
    void writerRefusesCellsThatDoNotFit();
    void boundsWhatItReads();
    void readsOnlyRegularFiles();
};

void TestCsvTable::writesTheSpreadsheetDialect() {
    const CsvFile file = MakeCsv(SampleTable());
    QVERIFY(file.errors.empty());
    QCOMPARE(QByteArray::fromStdString(file.bytes), QByteArray(kSampleCsv));
}

void TestCsvTable::readsBackWhatItWrites() {
    const CsvReadResult read = ReadCsvTable(kSampleCsv, TakeoverColumns());
    QVERIFY2(read.problems.empty(), qPrintable(Problems(read)));
    QVERIFY(read.headerRead);
    Table expected = SampleTable();
    expected.rows[1][0] = TableCell{}; // an empty text is an empty cell
    QCOMPARE(read.rows, expected.rows);
    QCOMPARE(read.rowLines, (std::vector<int>{2, 3, 5}));
}

void TestCsvTable::readsWhatSpreadsheetsAlsoWrite_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<TableRow>("row");
    const TableRow row = {TextCell("A-7"),   TextCell("Bohrer"), DateCell(20230102),
                          AmountCell(99950), IntegerCell(5),     TableCell{}};
    QTest::newRow("no byte order mark, LF only")
        << QByteArray("Inventar;Bezeichnung;Anschaffung;Betrag;Jahre;Buchwert\n"
                      "A-7;Bohrer;02.01.2023;999,5;5;\n")
        << row;
    QTest::newRow("other column order, optional column left out, quoted numbers")
        << QByteArray("\xEF\xBB\xBF"
                      "Buchwert;Jahre;Betrag;Anschaffung;Bezeichnung\r\n"
                      ";\"5\";\"999,50\";02.01.2023;\"Bohrer\"\r\n\r\n")
        << TableRow{TableCell{},       TextCell("Bohrer"), DateCell(20230102),
                    AmountCell(99950), IntegerCell(5),     TableCell{}};
    QTest::newRow("blank lines and no line end at the end")
        << QByteArray("Inventar;Bezeichnung;Anschaffung;Betrag;Jahre;Buchwert\r\n\r\n\n"
                      "A-7;Bohrer;02.01.2023;999,50;5;")
        << row;
}

void TestCsvTable::readsWhatSpreadsheetsAlsoWrite() {
    QFETCH(QByteArray, csv);
    QFETCH(TableRow, row);
    const CsvReadResult read = ReadCsvTable(csv.toStdString(), TakeoverColumns());
    QVERIFY2(read.problems.empty(), qPrintable(Problems(read)));
    QCOMPARE(read.rows, std::vector<TableRow>{row});
}

void TestCsvTable::namesEachUnreadableRow_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<int>("rowsRead");
    QTest::newRow("amount with a decimal point")
        << QByteArray("A;B;01.01.2020;12.50;3;") << 3 << "\"12.50\" ist kein Betrag" << 2;
    QTest::newRow("amount with three decimals")
        << QByteArray("A;B;01.01.2020;1,005;3;") << 3 << "kein Betrag" << 2;
    QTest::newRow("31 February") << QByteArray("A;B;31.02.2025;1,00;3;") << 3
                                 << "\"31.02.2025\" ist kein Datum" << 2;
    QTest::newRow("ISO date") << QByteArray("A;B;2025-01-31;1,00;3;") << 3 << "kein Datum" << 2;
    QTest::newRow("years with a decimal")
        << QByteArray("A;B;01.01.2020;1,00;2,5;") << 3 << "keine ganze Zahl" << 2;
    QTest::newRow("required cell empty")
        << QByteArray("A;;01.01.2020;1,00;3;") << 3 << "\"Bezeichnung\" ist leer" << 2;
    QTest::newRow("a field too few")
        << QByteArray("A;B;01.01.2020;1,00;3") << 3 << "6 Felder erwartet, 5 gefunden" << 2;
    QTest::newRow("quote inside an unquoted field")
        << QByteArray("A;B \"x\";01.01.2020;1,00;3;") << 3 << "mitten in einem Feld" << 2;
    QTest::newRow("text after the closing quote")
        << QByteArray("A;\"B\"x;01.01.2020;1,00;3;") << 3 << "nach dem schließenden" << 2;
    QTest::newRow("invalid UTF-8")
        << QByteArray("A;B\xFF;01.01.2020;1,00;3;") << 3 << "kein UTF-8" << 2;
    QTest::newRow("control character")
        << QByteArray("A;B\x01;01.01.2020;1,00;3;") << 3 << "Steuerzeichen" << 2;
    QTest::newRow("after a quoted line break the line count goes on")
        << QByteArray("A;\"B\nC\";01.01.2020;1,00;3;\r\nA;B;01.01.2020;x;3;") << 5
        << "\"x\" ist kein Betrag" << 3;
    QTest::newRow("quote without end")
        << QByteArray("A;\"B;01.01.2020;1,00;3;\r\nA;B") << 3 << "ohne Ende" << 1;
}

void TestCsvTable::namesEachUnreadableRow() {
    QFETCH(QByteArray, row);
    QFETCH(int, line);
    QFETCH(QString, reason);
    QFETCH(int, rowsRead);
    const QByteArray csv = "Inventar;Bezeichnung;Anschaffung;Betrag;Jahre;Buchwert\r\n"
                           "A-1;Gut;01.01.2020;100,00;3;\r\n" +
                           row + "\r\nA-9;Auch gut;01.01.2021;200,00;4;50,00\r\n";
    const CsvReadResult read = ReadCsvTable(csv.toStdString(), TakeoverColumns());
    QCOMPARE(read.problems.size(), size_t(1));
    QCOMPARE(read.problems[0].line, line);
    QVERIFY2(QString::fromStdString(read.problems[0].reason).contains(reason),
             qPrintable(Problems(read)));
    // The rows around it are read, unless the quote ran to the end.
    QCOMPARE(read.rows.size(), size_t(rowsRead));
    QCOMPARE(read.rowLines.front(), 2);
}

void TestCsvTable::refusesAHeaderThatDoesNotFit_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown column") << QByteArray("Bezeichnung;Anschaffung;Betrag;Jahre;Farbe")
                                    << "unbekannte Spalte \"Farbe\"";
    QTest::newRow("required column missing")
        << QByteArray("Bezeichnung;Anschaffung;Jahre") << "Spalte \"Betrag\" fehlt";
    QTest::newRow("column twice") << QByteArray("Bezeichnung;Anschaffung;Betrag;Jahre;Betrag")
                                  << "zweimal";
    QTest::newRow("names are matched exactly")
        << QByteArray("bezeichnung;Anschaffung;Betrag;Jahre") << "unbekannte Spalte";
    QTest::newRow("empty file") << QByteArray("") << "leer";
    QTest::newRow("byte order mark alone") << QByteArray("\xEF\xBB\xBF") << "leer";
}

void TestCsvTable::refusesAHeaderThatDoesNotFit() {
    QFETCH(QByteArray, header);
    QFETCH(QString, reason);
    const QByteArray csv = header.isEmpty() || header.startsWith('\xEF')
                               ? header
                               : header + "\r\nx;01.01.2020;1,00;3;\r\n";
    const CsvReadResult read = ReadCsvTable(csv.toStdString(), TakeoverColumns());
    QVERIFY(!read.headerRead);
    QVERIFY(read.rows.empty());
    QVERIFY2(Problems(read).contains(reason), qPrintable(Problems(read)));
}

void TestCsvTable::writerRefusesCellsThatDoNotFit_data() {
    QTest::addColumn<TableRow>("row");
    QTest::addColumn<QString>("reason");
    QTest::newRow("text in an amount column")
        << TableRow{TextCell("A"),    TextCell("B"),  DateCell(20200101),
                    TextCell("1,00"), IntegerCell(1), TableCell{}}
        << "Spalte \"Betrag\"";
    QTest::newRow("number in a text column")
        << TableRow{TextCell("A"), IntegerCell(7), DateCell(20200101),
                    AmountCell(1), IntegerCell(1), TableCell{}}
        << "Spalte \"Bezeichnung\"";
    QTest::newRow("a day that does not exist")
        << TableRow{TextCell("A"), TextCell("B"),  DateCell(20250229),
                    AmountCell(1), IntegerCell(1), TableCell{}}
        << "Spalte \"Anschaffung\"";
    QTest::newRow("a cell short") << TableRow{TextCell("A")} << "1 Zellen, 6 erwartet";
}

void TestCsvTable::writerRefusesCellsThatDoNotFit() {
    QFETCH(TableRow, row);
    QFETCH(QString, reason);
    Table table = SampleTable();
    table.rows.push_back(row);
    const CsvFile file = MakeCsv(table);
    QVERIFY(file.bytes.empty());
    QCOMPARE(file.errors.size(), size_t(1));
    QVERIFY2(QString::fromStdString(file.errors[0]).contains("Zeile 4"), file.errors[0].c_str());
    QVERIFY2(QString::fromStdString(file.errors[0]).contains(reason), file.errors[0].c_str());
}

void TestCsvTable::boundsWhatItReads() {
    const std::string header = "Bezeichnung;Anschaffung;Betrag;Jahre;Buchwert\n";
    std::string longField = header + std::string(kMaxCsvFieldBytes + 1, 'x') +
                            ";01.01.2020;1,00;3;\nkurz;01.01.2020;1,00;3;\n";
    CsvReadResult read = ReadCsvTable(longField, TakeoverColumns());
    QVERIFY2(read.problems.size() == 1 && read.problems[0].line == 2, qPrintable(Problems(read)));
    QCOMPARE(read.rows.size(), size_t(1));

    std::string manyRows = header;
    for (size_t i = 0; i <= kMaxCsvRows; ++i)
        manyRows += "a;01.01.2020;1;1;\n";
    read = ReadCsvTable(manyRows, TakeoverColumns());
    QCOMPARE(read.rows.size(), kMaxCsvRows);
    QCOMPARE(read.problems.size(), size_t(1));
    QCOMPARE(read.problems[0].line, int(kMaxCsvRows) + 2);

    std::string manyFields = header + std::string(kMaxCsvColumns + 1, ';') + "\n";
    read = ReadCsvTable(manyFields, TakeoverColumns());
    QCOMPARE(read.problems.size(), size_t(1));
    QVERIFY(read.problems[0].reason.find("Felder") != std::string::npos);

    read = ReadCsvTable(std::string_view(manyRows.data(), manyRows.size()).substr(0, 0),
                        TakeoverColumns());
    QCOMPARE(read.problems.size(), size_t(1));
}

void TestCsvTable::readsOnlyRegularFiles() {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("fifo.csv");
    QVERIFY(mkfifo(fifo.toLocal8Bit().constData(), 0600) == 0);
    CsvReadResult read = ReadCsvFile(fifo.toStdString(), TakeoverColumns());
    QVERIFY(!read.headerRead);
    QCOMPARE(read.problems.size(), size_t(1));

    const QString huge = dir.filePath("huge.csv");
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.resize(qint64(kMaxCsvBytes) + 1)); // sparse: costs no disk
    file.close();
    read = ReadCsvFile(huge.toStdString(), TakeoverColumns());
    QVERIFY(!read.headerRead);

    const QString good = dir.filePath("good.csv");
    QVERIFY(ExportCsv(good.toStdString(), SampleTable()).empty());
    read = ReadCsvFile(good.toStdString(), TakeoverColumns());
    QVERIFY2(read.problems.empty(), qPrintable(Problems(read)));
    QCOMPARE(read.rows.size(), size_t(3));
}

QTEST_GUILESS_MAIN(TestCsvTable)
#include "tst_csv_table.moc"
