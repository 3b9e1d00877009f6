#pragma once

#include <cstdint>
#include <string>

namespace platform {
class ListCtrl;
}

// Prints the schedule as the list shows it: copies the list's texts into the
// print table at `printTable` ("AfA-Plan-Druck.dbd", emptied first)
// and has the record-store library print that table, with `lastLine` (the
// hints on the law, may be empty) below the rows, `headLines` (what the
// schedule is of, may be empty) above them and the wait cursor shown while the
// table is filled. Does nothing when the library is not loaded.
void PrintScheduleList(const platform::ListCtrl& list, const std::string& printTable,
                       const std::string& lastLine = {}, const std::string& headLines = {});

// The print table at `path`, opened (made when missing) with exactly the six
// schedule fields defined; 0 when it cannot be opened.
int32_t OpenFreshPrintTable(const std::string& path);

// Replaces the records of the open print table with the list's rows, in one
// transaction.
void FillPrintTable(int32_t hDB, const platform::ListCtrl& list);
