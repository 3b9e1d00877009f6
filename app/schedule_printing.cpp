#include "app/schedule_printing.h"

#include "kalmir/table_fields.h"
#include "platform/diagnostics.h"
#include "platform/list_ctrl.h"
#include "platform/wait_cursor.h"
#include "recordstore/kalmir_dll.h"

#include <QMessageBox>

#include <array>
#include <cstdio>

namespace {

struct PrintColumn {
    const char* shortName;
    const char* heading;
    uint16_t alignment;  // 0 left, 1 right
    uint16_t numberKind; // 0 text, 1 percentage, 2 amount
};

constexpr std::array<PrintColumn, 6> kPrintColumns = {{
    {"Jahr", "Jahr", 1, 0},
    {"Jahresprozent", "Jahresprozent", 1, 1},
    {"Methode", "Methode", 0, 2},
    {"AFA", "AFA (EUR)", 1, 2},
    {"AFA kumuliert", "AFA kumuliert (EUR)", 1, 2},
    {"Restbuchwert", "Restbuchwert (EUR)", 1, 2},
}};

// The field definition with every value but the per-column ones reset.
void resetFieldDef(PrintFieldDef& def) {
    def = PrintFieldDef{};
    def.nReserved8 = -1;
    def.nNumberKind = 2;
    def.bReserved50[1] = 1;
    def.bReserved50[2] = 1;
}

// Defines the six print fields; false when the table holds definitions beyond
// them (from another program or version), which would print as extra columns.
bool defineFields(int32_t hDB) {
    PrintFieldDef def;
    for (size_t field = 0; field < kPrintColumns.size(); ++field) {
        resetFieldDef(def);
        def.nAlign = kPrintColumns[field].alignment;
        def.nNumberKind = kPrintColumns[field].numberKind;
        def.pszShortName = kPrintColumns[field].shortName;
        def.pszHeading = kPrintColumns[field].heading;
        g_kalmirDll.KALMIR_AddField(hDB, &def, static_cast<int32_t>(field), 0);
    }
    return g_kalmirDll.KALMIR_GetFieldSize(hDB) == static_cast<int32_t>(kPrintColumns.size());
}

int32_t openPrintTable(const std::string& path) {
    return g_kalmirDll.KALMIR_OpenDB(
        path.c_str(), open_flag::kWritable, open_flag::kCreate, open_flag::kReserved,
        open_flag::kReserved, open_flag::kChecked, open_flag::kReserved, open_flag::kReserved);
}

} // namespace

int32_t OpenFreshPrintTable(const std::string& path) {
    int32_t hDB = openPrintTable(path);
    if (hDB != 0 && !defineFields(hDB)) {
        // The library cannot drop a field: the scratch table is made anew.
        g_kalmirDll.KALMIR_CloseDB(hDB);
        std::remove(path.c_str());
        hDB = openPrintTable(path);
        defineFields(hDB);
    }
    return hDB;
}

void FillPrintTable(int32_t hDB, const platform::ListCtrl& list) {
    // One transaction for all rows: a separate commit per cell made long plans
    // take seconds.
    g_kalmirDll.KALMIR_ExecAction(hDB, KALMIR_ACTION_BEGIN_BATCH, nullptr);
    g_kalmirDll.KALMIR_EmptyData(hDB, 1);
    for (int row = 0; row < list.itemCount(); ++row) {
        const int32_t id = g_kalmirDll.AddRecord(hDB, -2, 0, 0, 0, -1, 1, 0);
        for (int column = 0; column < list.columnCount(); ++column) {
            const std::string text = list.itemText(row, column).toStdString();
            g_kalmirDll.SetData(hDB, column, text.c_str(), id, 0, 0, 0);
        }
    }
    g_kalmirDll.KALMIR_ExecAction(hDB, KALMIR_ACTION_END_BATCH, nullptr);
}

void PrintScheduleList(const platform::ListCtrl& list, const std::string& printTable,
                       const std::string& lastLine, const std::string& headLines) {
    if (!g_kalmirDll.m_bLoaded) {
        qCInfo(lcTables) << "nothing printed: the record-store library is not loaded";
        return;
    }
    int32_t hDB = 0;
    {
        const platform::WaitCursor wait;
        hDB = OpenFreshPrintTable(printTable);
        if (hDB != 0)
            FillPrintTable(hDB, list);
    }
    if (hDB == 0) {
        QMessageBox::warning(list.window(), QStringLiteral("Norvalo"),
                             QStringLiteral("Der Plan kann nicht gedruckt werden: Die Drucktabelle"
                                            "\n\n'%1'\n\nlässt sich nicht anlegen. Prüfen Sie, "
                                            "ob ihr Verzeichnis beschreibbar ist und Platz hat.")
                                 .arg(QString::fromStdString(printTable)));
        return;
    }
    g_kalmirDll.KALMIR_SetDefaultOption("PrintLastLine", lastLine.c_str());
    g_kalmirDll.KALMIR_SetDefaultOption("PrintHeadLines", headLines.c_str());
    g_kalmirDll.PrintTable(hDB, "AfaPlan", 0, 0, 0, 0, -1);
    g_kalmirDll.KALMIR_PrintTableDeleteOption("PrintLastLine");
    g_kalmirDll.KALMIR_PrintTableDeleteOption("PrintHeadLines");
    g_kalmirDll.KALMIR_CloseDB(hDB);
}
