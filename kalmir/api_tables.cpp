// Entry points that open, close, copy and describe tables.

#include "kalmir/kalmir.h"
#include "kalmir/last_error.h"
#include "kalmir/library_options.h"
#include "kalmir/table_fields.h"
#include "kalmir/table_registry.h"

#include <sqlite3.h>

using namespace kalmir;

extern "C" {

int32_t KALMIR_SetApplicationName(const char* name) {
    LibraryOptions::instance().applicationName = name ? name : "";
    clearLastError();
    return 1;
}

int32_t KALMIR_OpenDB(const char* path, int32_t f1, int32_t f2, int32_t /*f3*/, int32_t /*f4*/,
                      int32_t f5, int32_t /*f6*/, int32_t /*f7*/) {
    if (!path || !*path)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    OpenOptions options;
    options.readOnly = f1 != open_flag::kWritable;
    options.create = f2 != open_flag::kMustExist;
    options.checkIntegrity = f5 != open_flag::kUnchecked;
    bool busy = false;
    auto table = Table::open(path, options, &busy);
    if (!table)
        return fail(busy ? KALMIR_ERROR_BUSY : KALMIR_ERROR_NOT_A_TABLE, 0);
    const int32_t handle = TableRegistry::instance().add(std::move(table));
    if (handle == 0)
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return handle;
}

int32_t KALMIR_CloseDB(int32_t hDB) {
    if (!TableRegistry::instance().close(hDB))
        return fail(KALMIR_ERROR_INVALID_HANDLE, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_CloseAllDBs(void) {
    clearLastError();
    return TableRegistry::instance().closeAll();
}

int32_t KALMIR_CloseDBByFileName(const char* path) {
    if (!path)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    clearLastError();
    return TableRegistry::instance().closeByPath(path);
}

int32_t KALMIR_GetDBCount(void) {
    clearLastError();
    return TableRegistry::instance().count();
}

int32_t KALMIR_GetDBHandle(int32_t index) {
    const int32_t handle = TableRegistry::instance().handleAt(index);
    if (handle == 0)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    clearLastError();
    return handle;
}

const char* KALMIR_GetDBIdentifier(int32_t hDB) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return nullptr;
    clearLastError();
    return table->path().c_str();
}

int32_t KALMIR_Load(int32_t hDB) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return 0;
    if (!table->reload())
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_Save(int32_t hDB) {
    if (!TableRegistry::instance().find(hDB))
        return 0;
    clearLastError();
    return 1;
}

int32_t KALMIR_ExecAction(int32_t hDB, int32_t action, void* /*argument*/) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return 0;
    switch (action) {
    case KALMIR_ACTION_BEGIN_BATCH:
        if (table->readOnly())
            return fail(KALMIR_ERROR_READ_ONLY, 0);
        if (table->inBatch())
            return fail(KALMIR_ERROR_REFUSED, 0);
        if (!table->beginBatch())
            return fail(table->writeError(KALMIR_ERROR_IO), 0);
        break;
    case KALMIR_ACTION_END_BATCH:
        if (!table->inBatch())
            return fail(KALMIR_ERROR_REFUSED, 0);
        if (!table->endBatch())
            return fail(KALMIR_ERROR_IO, 0);
        break;
    default:
        return fail(KALMIR_ERROR_NOT_SUPPORTED, 0);
    }
    clearLastError();
    return 1;
}

int32_t KALMIR_Backup(int32_t hDB, const char* destPath) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return 0;
    if (!destPath || !*destPath)
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    db::SqliteConnection destination;
    if (!destination.open(destPath, false, true))
        return fail(KALMIR_ERROR_IO, 0);
    sqlite3_backup* backup = sqlite3_backup_init(destination.handle(), "main",
                                                 table->file().connection().handle(), "main");
    if (!backup)
        return fail(KALMIR_ERROR_IO, 0);
    const int stepResult = sqlite3_backup_step(backup, -1);
    const int finishResult = sqlite3_backup_finish(backup);
    if (stepResult != SQLITE_DONE || finishResult != SQLITE_OK)
        return fail(KALMIR_ERROR_IO, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_GetDBProperties(int32_t hDB, int32_t* pRecords, int32_t* pCategories) {
    Table* table = TableRegistry::instance().find(hDB);
    if (!table)
        return 0;
    table->refreshIfChangedElsewhere();
    const int32_t categories = table->tree().categoryCount();
    if (pRecords)
        *pRecords = table->tree().size() - 1 - categories;
    if (pCategories)
        *pCategories = categories;
    clearLastError();
    return 1;
}

int32_t KALMIR_ExecSQL(int32_t hDB, const char* /*statement*/) {
    if (!TableRegistry::instance().find(hDB))
        return 0;
    return fail(KALMIR_ERROR_REFUSED, 0);
}

int32_t KALMIR_GetLastError(void) {
    return lastError();
}

const char* KALMIR_GetLastErrorString(void) {
    return lastErrorText();
}

int32_t KALMIR_SetDefaultOption(const char* name, const char* value) {
    if (!name || !LibraryOptions::instance().set(name, value))
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_PrintTableDeleteOption(const char* name) {
    if (!name || !LibraryOptions::instance().reset(name))
        return fail(KALMIR_ERROR_INVALID_ARGUMENT, 0);
    clearLastError();
    return 1;
}

int32_t KALMIR_NumOptions(void) {
    clearLastError();
    return static_cast<int32_t>(LibraryOptions::instance().names().size());
}

const char* KALMIR_GetOptionName(int32_t index) {
    const auto& names = LibraryOptions::instance().names();
    if (index < 0 || index >= static_cast<int32_t>(names.size()))
        return fail<const char*>(KALMIR_ERROR_INVALID_ARGUMENT, nullptr);
    clearLastError();
    return names[static_cast<size_t>(index)].c_str();
}

} // extern "C"
