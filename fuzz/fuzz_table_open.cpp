// libFuzzer target: the record-store library opening a table file that the
// fuzzer writes, as the program opens its tables (read-write), with and without
// the integrity check. Everything is read, the table closed, and the file must
// then hold exactly the bytes it held before.
#include "fuzz_files.h"
#include "fuzz_table_reader.h"
#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchPath("table.dbd");
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
    fuzz::writeFile(path, data, size);

    for (int32_t checkIntegrity : {open_flag::kChecked, open_flag::kUnchecked}) {
        const int32_t db = KALMIR_OpenDB(path.c_str(), open_flag::kWritable, open_flag::kMustExist,
                                         open_flag::kReserved, open_flag::kReserved, checkIntegrity,
                                         open_flag::kReserved, open_flag::kReserved);
        if (db == 0)
            continue;
        fuzz::readWholeTable(db);
        fuzz::check(KALMIR_Load(db) == 1 || KALMIR_GetLastError() != KALMIR_ERROR_NONE);
        fuzz::readWholeTable(db);
        fuzz::check(KALMIR_CloseDB(db) == 1);
    }
    fuzz::check(KALMIR_GetDBCount() == 0);
    fuzz::check(fuzz::readFile(path) == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
