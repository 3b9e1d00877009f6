// Checking the file, copying it out, and restoring it from a copy.
#include "register/store/register_store.h"

#include "platform/clock.h"
#include "register/store/register_backups.h"
#include "register/store/register_file_check.h"
#include "register/store/store_messages.h"

#include <sqlite3.h>

namespace {

// Integrity, application id and schema version of a file to restore from.
StoreStatus CheckRestorable(const std::string& source, int knownVersion) {
    if (const StoreStatus regular = CheckRegularFile(source); !regular)
        return regular;
    db::SqliteConnection candidate;
    const auto refused = [&](const std::string& why) {
        return StoreStatus::failed(StoreFailure::Integrity,
                                   Quoted(source) + " wird nicht wiederhergestellt: " + why +
                                       " Nichts wurde geändert.");
    };
    if (!candidate.open(source, true, false))
        return refused("die Datei kann nicht geöffnet werden.");
    db::SqliteStatement application(candidate, "PRAGMA application_id");
    if (!application.step())
        return refused("sie ist keine Datenbank.");
    if (application.columnInt(0) != kRegisterApplicationId)
        return refused("sie ist kein Anlagenverzeichnis von Norvalo.");
    db::SqliteStatement version(candidate, "PRAGMA user_version");
    if (!version.step() || version.columnInt(0) < 1 || version.columnInt(0) > knownVersion)
        return refused("ihre Version passt nicht zu diesem Programm.");
    db::SqliteStatement integrity(candidate, "PRAGMA integrity_check");
    if (!integrity.step() || integrity.columnText(0) != "ok")
        return refused("sie ist beschädigt.");
    return StoreStatus::done();
}

} // namespace

StoreStatus RegisterStore::checkIntegrity() {
    if (!isOpen())
        return StoreStatus::failed(StoreFailure::File, "Es ist kein Anlagenverzeichnis geöffnet.");
    db::SqliteStatement integrity(m_db, "PRAGMA integrity_check");
    if (!integrity.step())
        return StatusOfFailedStep(m_db);
    const std::string first = integrity.columnText(0);
    if (first != "ok")
        return StoreStatus::failed(StoreFailure::Integrity,
                                   "Die Prüfung der Datei hat Fehler gefunden: " + first);
    db::SqliteStatement keys(m_db, "PRAGMA foreign_key_check");
    if (keys.step())
        return StoreStatus::failed(StoreFailure::Integrity,
                                   "Die Prüfung der Datei hat Verweise auf fehlende Einträge "
                                   "gefunden.");
    return StoreStatus::done();
}

StoreStatus RegisterStore::backupTo(const std::string& target) {
    if (!isOpen())
        return StoreStatus::failed(StoreFailure::File, "Es ist kein Anlagenverzeichnis geöffnet.");
    return CopyDatabaseTo(m_db, target);
}

StoreStatus RegisterStore::restoreFrom(const std::string& source) {
    if (!isOpen())
        return StoreStatus::failed(StoreFailure::File, "Es ist kein Anlagenverzeichnis geöffnet.");
    if (m_readOnly)
        return StoreStatus::failed(StoreFailure::ReadOnly,
                                   "Das Anlagenverzeichnis ist schreibgeschützt. Nichts wurde "
                                   "geändert.");
    const int known = CurrentSchemaVersion(m_options.schemaSteps);
    if (const StoreStatus checked = CheckRestorable(source, known); !checked)
        return checked;
    const StoreStatus backup =
        BackupWithTimestamp(m_db, backupDirectory(), "vor-wiederherstellung", platform::now());
    if (!backup)
        return backup;
    db::SqliteConnection from;
    if (!from.open(source, true, false))
        return StoreStatus::failed(StoreFailure::File,
                                   Quoted(source) + " kann nicht geöffnet werden.");
    // The copy goes through SQLite into the open database, under its locks: a
    // program that holds the file makes the step fail busy, and nothing is copied.
    sqlite3_backup* copy = sqlite3_backup_init(m_db.handle(), "main", from.handle(), "main");
    if (!copy)
        return StatusOfFailedStep(m_db);
    const int stepped = sqlite3_backup_step(copy, -1);
    sqlite3_backup_finish(copy);
    if (stepped != SQLITE_DONE) {
        if (stepped == SQLITE_BUSY || stepped == SQLITE_LOCKED)
            return StoreStatus::failed(StoreFailure::Busy,
                                       "Das Anlagenverzeichnis wird gerade von einem anderen "
                                       "Programm benutzt; es wird nicht wiederhergestellt. "
                                       "Nichts wurde geändert.");
        return StatusOfFailedStep(m_db);
    }
    // The restored copy may be of an older schema.
    const std::string path = m_path;
    const RegisterOpenOptions options = m_options;
    return open(path, options);
}
