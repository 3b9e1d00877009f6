#pragma once

#include "platform/drop_down_list.h"
#include "recordstore/db_combo_entries.h"

#include <cstdint>
#include <string>
#include <vector>

class QCollator;

// A drop-down list of the records of a table: every entry shows one field of
// its record and carries the record's id as item data (-1 for the empty
// entry). Entries are kept sorted by text, case-insensitively, the empty
// entry first. A choice of the user is reported to the parent with
// WM_DBCOMBO_SELCHANGED; selecting by code reports nothing.
class CDBComboBox : public platform::DropDownList {
    Q_OBJECT
public:
    explicit CDBComboBox(QWidget* parent = nullptr);
    ~CDBComboBox() override;

    // Lists what ReadDbComboBinding reads for these arguments.
    void BindDB(int32_t hDB, int nDataField, bool bAddEmpty, int32_t nCategoryId,
                const char* pszFilter);
    // The same with a binding read ahead of time.
    void BindDB(DbComboBinding binding);

    // Selects the record's entry; a record not listed yet is added when it has
    // a display text. -1 selects the empty entry.
    void SelectRecord(int32_t nId);

    // Field nField of the selected record, read from the library (valid until
    // the next library call); "" (or null with bAllowNull) when there is none.
    const char* GetSelectedField(int nField, int nFlag, bool bAllowNull) const;

    // Record id of the selected entry, -1 when nothing is selected.
    int32_t selectedId() const;

    int32_t m_hDB = 0;
    int m_nDataField = -1;
    int32_t m_nCategoryId = -2;
    std::string m_strFilter;
    bool m_bAddEmpty = false;

protected:
    intptr_t NotifyParent(unsigned nMsg, uintptr_t wParam, intptr_t lParam);

private:
    void appendEntries(const std::vector<DbComboBinding::Entry>& entries);
    // Adds an entry at its sorted place and returns its index.
    int addSorted(const QString& text, int32_t id);
    void onActivated(int index);

    QCollator* m_collator;
};

// Selects the first entry whose item data equals dwData; false (selection
// unchanged) when there is none.
bool SelectItemByData(QComboBox* pCombo, int32_t dwData);
