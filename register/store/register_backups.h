#pragma once
// Copies of the register: made with VACUUM INTO (a consistent copy even while
// other programs read), written under a temporary name and renamed, so that a
// copy is either whole or absent.

#include "db/sqlite_connection.h"
#include "register/store/store_status.h"

#include <ctime>
#include <string>

// How many daily copies are kept per register file.
constexpr int kDailyBackupsKept = 14;

// Copies the open database to `target`, which must not exist yet.
StoreStatus CopyDatabaseTo(db::SqliteConnection& db, const std::string& target);

// Copies the database into `directory` (made if missing) as
// "<prefix>-JJJJMMTT-HHMMSS.sqlite" of local time `now` ("...-2.sqlite" and on
// when that name is taken).
StoreStatus BackupWithTimestamp(db::SqliteConnection& db, const std::string& directory,
                                const std::string& prefix, std::time_t now);

// The first write of a day copies the database to "taeglich-JJJJMMTT.sqlite"
// and removes the oldest daily copies beyond kDailyBackupsKept; a day that has
// its copy writes none.
StoreStatus DailyBackupIfDue(db::SqliteConnection& db, const std::string& directory,
                             std::time_t now);
void PruneDailyBackups(const std::string& directory, int keep);
