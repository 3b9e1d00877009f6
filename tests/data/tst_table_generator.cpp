// The build tool for the shipped tables: the asset table source with its evidence
// column and rows without number, malformed rows stopping the build with their line,
// the shipped table against its source and QUELLE.md, and the rule that a rebuild
// replaces an unchanged table in the program directory but keeps one the user changed.

#include "file_bytes.h"
#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Outcome of one generator run; exitCode stays -1 unless the process exited normally, so a crash
// matches neither 0 nor 1.
struct Run {
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the table generator with a mode and its paths, waits up to 30 seconds, and collects
// standard output and error as UTF-8 text.
Run RunGenerator(const QStringList& args) {
    QProcess process;
    process.start(QStringLiteral(TABLE_GENERATOR_PATH), args);
    process.waitForFinished(30000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The table's nodes in tree order as the library exports them, without the comment line.
QStringList ExportedLines(const QString& tablePath, const QString& exportPath) {
    // The table is opened read-only and must already exist.
    const int32_t db =
        KALMIR_OpenDB(tablePath.toUtf8().constData(), open_flag::kReadOnly, open_flag::kMustExist,
                      open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                      open_flag::kReserved, open_flag::kReserved);
    // With no database the list is empty, which fails against any non-empty expectation.
    if (db == 0)
        return {};
    // Exports the whole tree from the root to a file; the database is closed before that file is
    // read back.
    KALMIR_Export(db, exportPath.toUtf8().constData(), KALMIR_ROOT, 0);
    KALMIR_CloseDB(db);
    // Each node is one tab-separated line: parent path, K for a heading or E for an entry, node
    // name, then the seven source columns.
    QStringList lines = QString::fromUtf8(ReadAll(exportPath)).split('\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith('#'); });
    return lines;
}

// The seven column names; shippedTableMatchesItsSource skips the first non-comment line of a
// source as this header.
const QByteArray kHeader = "Nr\tBezeichnung\tJahre\tSatz\tBemerkung\tBeweglich\tBeleg\n";

// Line 1 comment, 2 header, 3 to 6 rows; a row appended to it is line 7.
const QByteArray kSmallSource = "# Beispiel\n" + kHeader +
                                "1\tGebäude/Hallen\t\t\t\t\tteilbelegt\n"
                                "1.1\tHallen\t14\t7.14\tmit Bemerkung\t0\tbelegt\n"
                                "1.2\tTürme\t\t\t\t\tunbelegt\n"
                                "1.2.1\tstationär\t15\t6.67\t\t0\tunbelegt\n";

} // namespace

// All tests and data rows share the one temporary directory m_dir, so file names repeat across
// rows and earlier outputs may still be there.
class TstTableGenerator : public QObject {
    Q_OBJECT

private slots:
    void rowsWithoutNumberSitUnderTheirSection();
    void malformedRowStopsTheBuildWithItsLine_data();
    void malformedRowStopsTheBuildWithItsLine();
    void shippedTableMatchesItsSource();
    void notesCountTheShippedEvidenceLevels();
    void rebuildReplacesOnlyAnUnchangedTable_data();
    void rebuildReplacesOnlyAnUnchangedTable();

private:
    QTemporaryDir m_dir;
};

// Rows with a bracketed number such as (1) or (1.2) have no number of their own; they are placed
// under the heading they name, after that heading's numbered children.
void TstTableGenerator::rowsWithoutNumberSitUnderTheirSection() {
    const QString source = m_dir.filePath(QStringLiteral("new-forms.tsv"));
    const QString table = m_dir.filePath(QStringLiteral("new-forms.dbd"));
    // The bracketed rows come after other sections' rows but belong to 1 and 1.2.
    WriteAll(source, kSmallSource +
                         "(1)\tOhne Nummer\t33\t3.03\t\t0\tteilbelegt\n"
                         "(1.2)\tOhne Unternummer\t8\t12.50\tnur Jahre\t1\tteilbelegt\n");
    // Mode afa builds a table from a source; the run must succeed and print nothing on standard
    // error.
    const Run run = RunGenerator({QStringLiteral("afa"), source, table});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.exitCode, 0);

    // Heading nodes are named number, space, name; the slash inside a name is escaped with a
    // backslash, while a plain slash joins path levels as in sub.
    const QString top = QStringLiteral("1 Gebäude\\/Hallen");
    const QString sub = top + QStringLiteral("/1.2 Türme");
    // Entries are named by their name alone, and bracketed entries export an empty number column;
    // headings keep their years, rate and movable columns empty.
    const QStringList expected = {
        "\tK\t" + top + "\t1\tGebäude/Hallen\t\t\t\t\tteilbelegt",
        top + "\tE\tHallen\t1.1\tHallen\t14\t7.14\tmit Bemerkung\t0\tbelegt",
        top + "\tK\t1.2 Türme\t1.2\tTürme\t\t\t\t\tunbelegt",
        sub + "\tE\tstationär\t1.2.1\tstationär\t15\t6.67\t\t0\tunbelegt",
        sub + "\tE\tOhne Unternummer\t\tOhne Unternummer\t8\t12.50\tnur Jahre\t1\tteilbelegt",
        top + "\tE\tOhne Nummer\t\tOhne Nummer\t33\t3.03\t\t0\tteilbelegt",
    };
    QCOMPARE(ExportedLines(table, m_dir.filePath(QStringLiteral("new-forms.export"))), expected);
}

void TstTableGenerator::malformedRowStopsTheBuildWithItsLine_data() {
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<QString>("message");
    // Six tab-separated fields where the header has seven.
    QTest::newRow("six columns") << QByteArray("1.3\tX\t14\t7.14\t\t0")
                                 << "7 Spalten erwartet, gefunden 6";
    QTest::newRow("years not a number")
        << QByteArray("1.3\tX\tvierzehn\t7.14\t\t0\tbelegt") << "Jahre „vierzehn“";
    QTest::newRow("years zero") << QByteArray("1.3\tX\t0\t\t\t0\tbelegt") << "Jahre „0“";
    // The rate must be 100 divided by the years to two places: 100 / 14 = 7.142…, so 7.14 passes
    // and 7.00 fails, naming 7.14.
    QTest::newRow("rate not 100 / years")
        << QByteArray("1.3\tX\t14\t7.00\t\t0\tbelegt") << "passt nicht zu 14 Jahren, erwartet 7.14";
    QTest::newRow("movable flag") << QByteArray("1.3\tX\t14\t7.14\t\tja\tbelegt")
                                  << "Beweglich „ja“";
    QTest::newRow("unknown evidence level")
        << QByteArray("1.3\tX\t14\t7.14\t\t0\tsicher") << "Beleg „sicher“";
    QTest::newRow("evidence level missing") << QByteArray("1.3\tX\t14\t7.14\t\t0\t") << "Beleg „“";
    QTest::newRow("malformed number")
        << QByteArray("1..3\tX\t14\t7.14\t\t0\tbelegt") << "Nr „1..3“";
    QTest::newRow("number twice") << QByteArray("1.1\tX\t14\t7.14\t\t0\tbelegt")
                                  << "Nummer 1.1 steht schon in Zeile 4";
    // A numbered row needs its parent heading, and no row defines 1.3.
    QTest::newRow("heading above missing")
        << QByteArray("1.3.1\tX\t14\t7.14\t\t0\tbelegt") << "keine Überschrift 1.3";
    QTest::newRow("bracketed section missing")
        << QByteArray("(9)\tX\t14\t7.14\t\t0\tbelegt") << "keine Überschrift 9";
    // 1.1 has years and is therefore an entry, which cannot take children such as 1.1.1.
    QTest::newRow("entry used as heading")
        << QByteArray("1.1.1\tX\t14\t7.14\t\t0\tbelegt") << "1.1 ist ein Anlagegut";
    // A top-level number with years is an entry with no section above it.
    QTest::newRow("entry outside any section")
        << QByteArray("8\tX\t14\t7.14\t\t1\tbelegt") << "Anlagegut 8 ohne Abschnitt";
    // A bracketed row with empty years would be a heading, and headings must have a number.
    QTest::newRow("heading without number")
        << QByteArray("(1)\tX\t\t\t\t\tbelegt") << "braucht eine Nummer";
    // Empty years make 1.5 a heading, and a heading may carry neither a rate nor a movable flag.
    QTest::newRow("heading with rate")
        << QByteArray("1.5\tX\t\t7.14\t\t\tbelegt") << "weder Satz noch Beweglich";
    QTest::newRow("name missing") << QByteArray("1.3\t\t14\t7.14\t\t0\tbelegt")
                                  << "Bezeichnung fehlt";
}

void TstTableGenerator::malformedRowStopsTheBuildWithItsLine() {
    QFETCH(QByteArray, row);
    QFETCH(QString, message);
    const QString source = m_dir.filePath(QStringLiteral("malformed.tsv"));
    const QString table = m_dir.filePath(QStringLiteral("malformed.dbd"));
    WriteAll(source, kSmallSource + row + "\n1.9\tdanach\t10\t10.00\t\t0\tbelegt\n");
    // The failed build must remove this earlier table, not merely leave it untouched.
    WriteAll(table, "stale table of an earlier build");

    const Run run = RunGenerator({QStringLiteral("afa"), source, table});
    // Exit code 1 marks a rejected source.
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.startsWith(source + ":7: "), qPrintable(run.err));
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY(!QFile::exists(table));
}

// Builds the expected record of every source row without the generator and compares it, ignoring
// order, with the export of the shipped table.
void TstTableGenerator::shippedTableMatchesItsSource() {
    // Every data row of the source, as the record fields the table must hold.
    QStringList expected;
    const QStringList sourceLines = QString::fromUtf8(ReadAll(ASSET_TABLE_SOURCE)).split('\n');
    // The first line that is neither empty nor a comment is the header and is skipped.
    bool headerSeen = false;
    for (const QString& line : sourceLines) {
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (!headerSeen) {
            headerSeen = true;
            continue;
        }
        QStringList fields = line.split('\t');
        QCOMPARE(fields.size(), 7);
        // Bracketed numbers are not stored, matching the empty number column these entries export.
        if (fields[0].startsWith('('))
            fields[0].clear();
        // Empty years mean a heading (K), any years an entry (E), as in the export's type column;
        // e.g. 1.1 with 14 years becomes E followed by its seven fields.
        expected << (fields[2].isEmpty() ? "K\t" : "E\t") + fields.join('\t');
    }
    QStringList actual;
    const QStringList levels = {"belegt", "teilbelegt", "unbelegt"};
    for (const QString& line :
         ExportedLines(GENERATED_ASSET_TABLE, m_dir.filePath(QStringLiteral("shipped.export")))) {
        const QStringList columns = line.split('\t');
        // Path, type, node name and seven fields; the last field must be one of the three evidence
        // levels.
        QCOMPARE(columns.size(), 10);
        QVERIFY2(levels.contains(columns[9]), qPrintable(line));
        // Drops the path and the node name, which source rows do not have, and keeps the type and
        // the seven fields.
        actual << columns[1] + '\t' + columns.mid(3).join('\t');
    }
    // Without this, a missing source and a missing table would compare as two equal empty lists.
    QVERIFY(!expected.isEmpty());
    // Sorting lets tree order differ from source order, as it does for bracketed rows.
    expected.sort();
    actual.sort();
    QCOMPARE(actual, expected);
}

// Mode zaehlen prints the evidence counts of the source; QUELLE.md must contain that output word
// for word, so any change in the counts fails here until the notes are updated.
void TstTableGenerator::notesCountTheShippedEvidenceLevels() {
    const Run run = RunGenerator({QStringLiteral("zaehlen"), QStringLiteral(ASSET_TABLE_SOURCE)});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(QString::fromUtf8(ReadAll(ASSET_TABLE_NOTES)).contains(run.out),
             "QUELLE.md does not show the current counts:\n" + run.out.toUtf8());

    // The README's warning gives the totals in words.
    const QRegularExpression totalsLine(QStringLiteral(
        R"(\| \*\*Anlagegüter zusammen\*\* \| (\d+) \| (\d+) \| (\d+) \| (\d+) \|)"));
    // The totals row holds four numbers; the fourth is the overall count, and the first three fill
    // the README sentences in the order used below.
    const QRegularExpressionMatch totals = totalsLine.match(run.out);
    QVERIFY(totals.hasMatch());
    // simplified() collapses line breaks and runs of spaces, so the sentence is found even where
    // the README wraps it.
    const QString readme = QString::fromUtf8(ReadAll(PROJECT_README)).simplified();
    const QString sentence =
        QStringLiteral("Von ihren %1 Anlagegütern sind bei %2 Fundstelle und Jahre öffentlich "
                       "belegt, bei %3 nur die Jahre")
            .arg(totals.captured(4), totals.captured(1), totals.captured(2));
    QVERIFY2(readme.contains(sentence), qPrintable(sentence));
    QVERIFY(readme.contains(
        QStringLiteral("und %1 stammen aus dem Gedächtnis").arg(totals.captured(3))));
}

// Each row: whether nothing is installed yet, what the user did to the installed table, and
// whether install must then put the new table in place.
void TstTableGenerator::rebuildReplacesOnlyAnUnchangedTable_data() {
    QTest::addColumn<bool>("firstBuild");
    QTest::addColumn<QString>("userAction");
    QTest::addColumn<bool>("expectNewTable");
    QTest::newRow("first build") << true << QString() << true;
    QTest::newRow("untouched table") << false << QString() << true;
    QTest::newRow("table only read by the program") << false << "read" << true;
    QTest::newRow("useful life changed by the user") << false << "edit" << false;
    QTest::newRow("table without a stamp") << false << "lose stamp" << false;
}

// Builds two differing tables, installs the older one with a stamp, lets the user act on it, then
// installs the newer one; it replaces an absent or unchanged table and keeps an edited or
// unstamped one, printing bleibt erhalten.
void TstTableGenerator::rebuildReplacesOnlyAnUnchangedTable() {
    QFETCH(bool, firstBuild);
    QFETCH(QString, userAction);
    QFETCH(bool, expectNewTable);
    const QString source = m_dir.filePath(QStringLiteral("rebuild.tsv"));
    const QString oldTable = m_dir.filePath(QStringLiteral("old.dbd"));
    const QString newTable = m_dir.filePath(QStringLiteral("new.dbd"));
    const QString installed = m_dir.filePath(QStringLiteral("program-AfA-Tabelle.dbd"));
    const QString stamp = m_dir.filePath(QStringLiteral("program-AfA-Tabelle.dbd.stamp"));
    // Earlier rows leave their installed table and stamp in the shared m_dir, so they are removed
    // first.
    QFile::remove(installed);
    QFile::remove(stamp);
    WriteAll(source, kSmallSource);
    QCOMPARE(RunGenerator({QStringLiteral("afa"), source, oldTable}).exitCode, 0);
    // The extra 1.3 row (100 / 10 = 10.00) makes the new table's bytes differ from the old one's,
    // so a replacement is visible.
    WriteAll(source, kSmallSource + "1.3\tneu\t10\t10.00\t\t0\tteilbelegt\n");
    QCOMPARE(RunGenerator({QStringLiteral("afa"), source, newTable}).exitCode, 0);

    if (!firstBuild) {
        // Mode install copies a table to its place and writes the stamp beside it; the installed
        // copy is byte for byte the old table.
        QCOMPARE(RunGenerator({QStringLiteral("install"), oldTable, installed, stamp}).exitCode, 0);
        QCOMPARE(ReadAll(installed), ReadAll(oldTable));
    }
    if (userAction == QLatin1String("read") || userAction == QLatin1String("edit")) {
        // Opened as the program opens it: browsed, and with "Jahr setzen" for "edit".
        const int32_t db =
            KALMIR_OpenDB(installed.toUtf8().constData(), open_flag::kWritable,
                          open_flag::kMustExist, open_flag::kReserved, open_flag::kReserved,
                          open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db != 0);
        int32_t count = 0;
        int32_t* ids = nullptr;
        // The child list of the root must hold at least one id.
        QVERIFY(KALMIR_GetCategoryChildList(db, KALMIR_ROOT, 0, 0, 1, 0, &count, &ids, 2, nullptr,
                                            0) > 0);
        QVERIFY(count > 0);
        // The id is copied before the list is released.
        const int32_t id = ids[0];
        KALMIR_GetCategoryDeleteChildList(ids);
        // The field read here must be 14, which in kSmallSource only the 1.1 row has as its years.
        QCOMPARE(QByteArray(KALMIR_GetData(db, 2, id, 1, 0)), QByteArray("14"));
        if (userAction == QLatin1String("edit"))
            QVERIFY(KALMIR_SetData(db, 2, "20", id, 0, 0, 0) != 0);
        KALMIR_CloseDB(db);
    }
    // Without its stamp the installed table counts as the user's even though its bytes are
    // unchanged.
    if (userAction == QLatin1String("lose stamp"))
        QVERIFY(QFile::remove(stamp));
    // Snapshot to prove that a kept table is left byte for byte.
    const QByteArray before = ReadAll(installed);

    const Run run = RunGenerator({QStringLiteral("install"), newTable, installed, stamp});
    QCOMPARE(run.exitCode, 0);
    if (expectNewTable) {
        QCOMPARE(ReadAll(installed), ReadAll(newTable));
        // The keep notice appears only when a table is kept.
        QVERIFY(!run.out.contains(QStringLiteral("bleibt erhalten")));
    } else {
        QCOMPARE(ReadAll(installed), before);
        QVERIFY2(run.out.contains(QStringLiteral("bleibt erhalten")), qPrintable(run.out));
        // Kept on the next build as well.
        QCOMPARE(RunGenerator({QStringLiteral("install"), newTable, installed, stamp}).exitCode, 0);
        QCOMPARE(ReadAll(installed), before);
    }
}

QTEST_GUILESS_MAIN(TstTableGenerator)
#include "tst_table_generator.moc"
