#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <vector>

class QCollator;

// What a CDBComboBox lists, read from the library and sorted. Reading it
// calls the library and nothing of the window, so it may run on a worker
// thread while the library is used nowhere else.
struct DbComboBinding {
    struct Entry {
        QString text;
        int32_t id; // -1 for the empty entry
    };

    int32_t hDB = 0;
    int nDataField = -1;
    int32_t nCategoryId = -2; // -2: the whole table
    std::string filter;
    bool bAddEmpty = false;
    std::vector<Entry> entries;
};

// The records below category nCategoryId (negative: the whole table) at all
// levels, showing field nDataField; pszFilter (may be null) narrows the records
// as the library's selection text does. The empty entry comes first when asked
// for; the rest are sorted by text, case-insensitively, equal texts in the
// library's order.
DbComboBinding ReadDbComboBinding(int32_t hDB, int nDataField, bool bAddEmpty, int32_t nCategoryId,
                                  const char* pszFilter);

// The order the entries of a CDBComboBox keep: German, case-insensitive.
QCollator DbComboCollator();
