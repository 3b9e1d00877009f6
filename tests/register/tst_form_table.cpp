/*
 * Tests the tab-separated form table parser: the shipped table must parse, and malformed lines
 * must be refused with a reason that begins with the expected text. Each malformed line is placed
 * under kHeading, so the first data line is Zeile 2 and a second one Zeile 3; a text of 2 MiB must
 * also be refused.
 */
#include "register/form_table.h"

#include <QTest>

namespace {

const char* kHeading = "Formular\tJahr ab\tJahr bis\tFeld\tKennzahl\tZeile\tBezeichnung\tGeprüft\t"
                       "Quelle\n";

} // namespace

class TestFormTable : public QObject {
    Q_OBJECT
private slots:
    void shippedTableReadsAndCoversTheRegistersFields();
    void malformed_data();
    void malformed();
    void oversizedTextIsRefused();
};

void TestFormTable::shippedTableReadsAndCoversTheRegistersFields() {
    std::string error;
    const std::optional<FormTable> table = ParseFormTable(kShippedFormTableText, &error);
    QVERIFY2(table, error.c_str());
    // 2025 must have at least one field, and every 2024 field must name a source, with the field
    // key printed when one does not.
    QVERIFY(!FieldsOfYear(*table, 2025).empty());
    for (const FormField* field : FieldsOfYear(*table, 2024))
        QVERIFY2(!field->source.empty(), field->key.c_str());
}

void TestFormTable::malformed_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("error");
    QTest::newRow("too few columns") << "EÜR\t2024\t2025\teuer.gwg\t132"
                                     << "Zeile 2: erwartet 9";
    QTest::newRow("unknown form") << "GuV\t2024\t2025\tx\t1\t1\tx\tnein\tq"
                                  << "Zeile 2: unbekanntes Formular";
    QTest::newRow("years reversed") << "EÜR\t2025\t2024\tx\t1\t1\tx\tnein\tq"
                                    << "Zeile 2: ungültige Formularjahre";
    QTest::newRow("Kennzahl not a number") << "EÜR\t2024\t2025\tx\t13a\t1\tx\tnein\tq"
                                           << "Zeile 2: ungültige Kennzahl";
    QTest::newRow("checked neither ja nor nein") << "EÜR\t2024\t2025\tx\t1\t1\tx\tvielleicht\tq"
                                                 << "Zeile 2: Geprüft";
    QTest::newRow("no source") << "EÜR\t2024\t2025\tx\t1\t1\tx\tja\t"
                               << "Zeile 2: Quelle fehlt";
    QTest::newRow("key twice in one year")
        << "EÜR\t2024\t2025\tx\t1\t1\tx\tja\tq\nEÜR\t2025\t2026\tx\t2\t1\tx\tja\tq"
        << "Zeile 3: Feld x doppelt";
}

void TestFormTable::malformed() {
    QFETCH(QString, line);
    QFETCH(QString, error);
    const std::string text = std::string(kHeading) + line.toStdString() + "\n";
    std::string why;
    QVERIFY(!ParseFormTable(text, &why));
    // startsWith rather than equality, so a message may carry detail after the expected prefix.
    QVERIFY2(QString::fromStdString(why).startsWith(error), why.c_str());
}

void TestFormTable::oversizedTextIsRefused() {
    // 1 << 21 bytes is 2 MiB; the content is irrelevant, only a refusal with a non-empty reason is
    // expected.
    const std::string text(std::size_t{1} << 21, '#');
    std::string why;
    QVERIFY(!ParseFormTable(text, &why));
    QVERIFY(!why.empty());
}

QTEST_GUILESS_MAIN(TestFormTable)
#include "tst_form_table.moc"
