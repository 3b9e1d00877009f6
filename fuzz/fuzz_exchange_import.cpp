// libFuzzer target: the exchange-format import. The input is the file imported
// into an empty table. A failed import changes nothing; a successful one adds as
// many nodes as it says, and what the table then exports imports again.
#include "fuzz_files.h"
#include "fuzz_table_reader.h"
#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// A fresh, empty table file, made once and copied for every input.
const std::string& emptyTable() {
    static const std::string* const bytes = [] {
        const std::string path = fuzz::scratchPath("empty.dbd");
        const int32_t db =
            KALMIR_OpenDB(path.c_str(), open_flag::kWritable, open_flag::kCreate,
                          open_flag::kReserved, open_flag::kReserved, open_flag::kUnchecked,
                          open_flag::kReserved, open_flag::kReserved);
        fuzz::check(db != 0 && KALMIR_CloseDB(db) == 1);
        return new std::string(fuzz::readFile(path));
    }();
    return *bytes;
}

int32_t openEmptyTable(const char* name) {
    const std::string path = fuzz::scratchPath(name);
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    fuzz::writeFile(path, emptyTable());
    const int32_t db = KALMIR_OpenDB(
        path.c_str(), open_flag::kWritable, open_flag::kMustExist, open_flag::kReserved,
        open_flag::kReserved, open_flag::kUnchecked, open_flag::kReserved, open_flag::kReserved);
    fuzz::check(db != 0);
    return db;
}

int32_t nodeCount(int32_t db) {
    int32_t records = -1, categories = -1;
    fuzz::check(KALMIR_GetDBProperties(db, &records, &categories) == 1);
    return records + categories;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::scratchPath("input.tsv");
    const std::string exported = fuzz::scratchPath("exported.tsv");
    fuzz::writeFile(input, data, size);

    const int32_t db = openEmptyTable("import.dbd");
    const int32_t added = KALMIR_Import(db, input.c_str(), KALMIR_ROOT, 0);
    fuzz::check(added >= -1);
    if (added == -1) {
        fuzz::check(nodeCount(db) == 0);
        fuzz::check(KALMIR_Load(db) == 1 && nodeCount(db) == 0);
    } else {
        fuzz::check(nodeCount(db) == added);
        fuzz::readWholeTable(db);
        fuzz::check(KALMIR_Export(db, exported.c_str(), KALMIR_ROOT, 0) == added);
        const int32_t again = openEmptyTable("again.dbd");
        fuzz::check(KALMIR_Import(again, exported.c_str(), KALMIR_ROOT, 0) >= 0);
        fuzz::check(KALMIR_CloseDB(again) == 1);
    }
    fuzz::check(KALMIR_CloseDB(db) == 1);
    return 0;
}
