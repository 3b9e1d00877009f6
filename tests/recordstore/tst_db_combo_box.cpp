// The record-bound combo box over a small table built by the test.
#include "kalmir/table_fields.h"
#include "platform/messages.h"
#include "recordstore/db_combo_box.h"
#include "recordstore/kalmir_dll.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Parent : public QDialog, public platform::MessageTarget {
public:
    QList<QPair<int32_t, CDBComboBox*>> selections;
    platform::LRESULT handleMessage(unsigned message, platform::WPARAM wParam,
                                    platform::LPARAM lParam) override {
        if (message == WM_DBCOMBO_SELCHANGED)
            selections.append({static_cast<int32_t>(static_cast<platform::LPARAM>(wParam)),
                               reinterpret_cast<CDBComboBox*>(lParam)});
        return 0;
    }
};

QStringList entries(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

} // namespace

class TestDBComboBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void listsTheWholeTableSorted();
    void bindingARecordSelectsIt();
    void selectRecord_data();
    void selectRecord();
    void addsAMissingRecordOnce();
    void userChoicesAreReported();
    void readsFieldsOfTheSelection();

private:
    int32_t addRecord(int32_t parent, const char* name, const char* years);

    QTemporaryDir m_dir;
    int32_t m_hDB = 0;
    int32_t m_folder = 0;
    int32_t m_pkw = 0;
    int32_t m_nameless = 0;
    Parent* m_parent = nullptr;
    CDBComboBox* m_combo = nullptr;
};

int32_t TestDBComboBox::addRecord(int32_t parent, const char* name, const char* years) {
    const int32_t id = g_kalmirDll.KALMIR_AddRecord(m_hDB, parent, 0, 0, 0, -1, 1, 0);
    g_kalmirDll.KALMIR_SetData(m_hDB, asset_field::kName, name, id, 0, 0, 0);
    g_kalmirDll.KALMIR_SetData(m_hDB, asset_field::kYears, years, id, 0, 0, 0);
    return id;
}

void TestDBComboBox::initTestCase() {
    g_kalmirDll.LoadDll();
    QVERIFY(g_kalmirDll.m_bLoaded);
    const QByteArray path = m_dir.filePath("Anlagen.dbd").toUtf8();
    m_hDB = g_kalmirDll.KALMIR_OpenDB(
        path.constData(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
    QVERIFY(m_hDB != 0);
    m_folder = g_kalmirDll.KALMIR_AddCategory(m_hDB, -2, "Fahrzeuge", -1);
    m_pkw = addRecord(m_folder, "Personenkraftwagen", "6");
    addRecord(m_folder, "lastkraftwagen", "9");
    addRecord(-2, "Ärztliche Geräte", "7");
    addRecord(-2, "Büromöbel", "13");
    addRecord(-2, "Büromöbel", "10"); // same text, another record
    m_nameless = addRecord(-2, "", "5");
}

void TestDBComboBox::cleanupTestCase() {
    g_kalmirDll.KALMIR_CloseDB(m_hDB);
}

void TestDBComboBox::init() {
    m_parent = new Parent;
    m_combo = new CDBComboBox(m_parent);
    m_parent->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_parent));
    m_combo->BindDB(m_hDB, 1, true, -1, nullptr);
}

void TestDBComboBox::cleanup() {
    delete m_parent;
}

void TestDBComboBox::listsTheWholeTableSorted() {
    // Sorted without regard to case, umlauts beside their letters, the
    // empty entry first; records with the same text both appear.
    QCOMPARE(entries(*m_combo), (QStringList{"", "", "Ärztliche Geräte", "Büromöbel", "Büromöbel",
                                             "lastkraftwagen", "Personenkraftwagen"}));
    QCOMPARE(m_combo->itemData(0).toInt(), -1);
    QCOMPARE(m_combo->itemData(1).toInt(), m_nameless);
    QCOMPARE(m_combo->currentIndex(), -1);
}

void TestDBComboBox::bindingARecordSelectsIt() {
    m_combo->BindDB(m_hDB, 1, false, m_folder, nullptr);
    QCOMPARE(entries(*m_combo), (QStringList{"lastkraftwagen", "Personenkraftwagen"}));
    QCOMPARE(m_combo->currentIndex(), -1);

    m_combo->BindDB(m_hDB, 1, false, m_pkw, nullptr);
    QCOMPARE(m_combo->currentText(), QStringLiteral("Personenkraftwagen"));
    QVERIFY(m_parent->selections.isEmpty());
}

void TestDBComboBox::selectRecord_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<int>("index");
    QTest::newRow("empty entry") << -1 << 0;
    QTest::newRow("listed record") << 1 << 6;
    QTest::newRow("record without text selects nothing new") << 2 << 1;
    QTest::newRow("unknown negative id") << -7 << -1;
}

void TestDBComboBox::selectRecord() {
    QFETCH(int, which);
    QFETCH(int, index);
    const int32_t id = which == 1 ? m_pkw : which == 2 ? m_nameless : which;
    m_combo->setCurrentIndex(3);
    m_combo->SelectRecord(id);
    QCOMPARE(m_combo->currentIndex(), index);
    QVERIFY(m_parent->selections.isEmpty());
}

void TestDBComboBox::addsAMissingRecordOnce() {
    // Bound to one folder, a record elsewhere is added when selected.
    m_combo->BindDB(m_hDB, 1, true, m_folder, nullptr);
    const int32_t office = g_kalmirDll.KALMIR_Seek(m_hDB, 2, "13", -1);
    QVERIFY(office > 0);
    m_combo->SelectRecord(office);
    QCOMPARE(m_combo->currentText(), QStringLiteral("Büromöbel"));
    const int count = m_combo->count();
    m_combo->SelectRecord(-1);
    m_combo->SelectRecord(office);
    QCOMPARE(m_combo->count(), count);
    QCOMPARE(m_combo->selectedId(), office);

    // A record with an empty display text is not added.
    m_combo->BindDB(m_hDB, 1, true, m_folder, nullptr);
    m_combo->SelectRecord(m_nameless);
    QCOMPARE(m_combo->currentIndex(), -1);
    QCOMPARE(m_combo->count(), 3);
}

void TestDBComboBox::userChoicesAreReported() {
    m_combo->setFocus();
    QTest::keyClick(m_combo, Qt::Key_End);
    QCOMPARE(m_parent->selections.size(), 1);
    QCOMPARE(m_parent->selections.last().first, m_pkw);
    QCOMPARE(m_parent->selections.last().second, m_combo);

    QTest::keyClick(m_combo, Qt::Key_Home);
    QCOMPARE(m_parent->selections.size(), 2);
    QCOMPARE(m_parent->selections.last().first, -1);
}

void TestDBComboBox::readsFieldsOfTheSelection() {
    QCOMPARE(QString::fromUtf8(m_combo->GetSelectedField(asset_field::kYears, 1, false)),
             QString());
    QVERIFY(m_combo->GetSelectedField(asset_field::kYears, 1, true) == nullptr);
    m_combo->SelectRecord(m_pkw);
    QCOMPARE(QString::fromUtf8(m_combo->GetSelectedField(asset_field::kYears, 1, false)),
             QStringLiteral("6"));
    QCOMPARE(QString::fromUtf8(m_combo->GetSelectedField(99999, 1, false)), QString());
}

QTEST_MAIN(TestDBComboBox)
#include "tst_db_combo_box.moc"
