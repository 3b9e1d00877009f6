#include "register/store/register_backups.h"

#include "platform/clock.h"
#include "platform/user_directories.h"
#include "register/store/register_file_check.h"
#include "register/store/store_messages.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kDailyPrefix = "taeglich-";

std::string LocalStamp(std::time_t now, const char* format) {
    const auto local = platform::toLocalTime(now);
    if (!local)
        return "00000000";
    char text[32];
    std::strftime(text, sizeof text, format, &*local);
    return text;
}

StoreStatus BackupFailed(const std::string& target) {
    return StoreStatus::failed(StoreFailure::File,
                               "Die Sicherung " + Quoted(target) +
                                   " konnte nicht geschrieben werden. Nichts wurde geändert.");
}

} // namespace

StoreStatus CopyDatabaseTo(db::SqliteConnection& db, const std::string& target) {
    if (PathExists(target))
        return StoreStatus::failed(StoreFailure::File, "Die Datei " + Quoted(target) +
                                                           " gibt es schon; sie wird nicht "
                                                           "überschrieben.");
    const std::string partial = target + ".teil";
    ::unlink(partial.c_str());
    db::SqliteStatement vacuum(db, "VACUUM INTO ?1");
    bool copied = vacuum.bind(1, partial).run();
    if (copied) {
        // The copy keeps the write-ahead mode of its source; as a plain rollback
        // file it is one self-contained file, also when it is opened later.
        db::SqliteConnection copy;
        copied = copy.open(partial, false, false) && copy.execute("PRAGMA journal_mode = DELETE");
    }
    if (!copied) {
        ::unlink(partial.c_str());
        return BackupFailed(target);
    }
    // link() refuses an existing target, where rename() would replace it.
    const bool placed = ::link(partial.c_str(), target.c_str()) == 0;
    ::unlink(partial.c_str());
    return placed ? StoreStatus::done() : BackupFailed(target);
}

StoreStatus BackupWithTimestamp(db::SqliteConnection& db, const std::string& directory,
                                const std::string& prefix, std::time_t now) {
    if (!platform::makeDirectories(directory))
        return BackupFailed(directory);
    const std::string stem = directory + "/" + prefix + "-" + LocalStamp(now, "%Y%m%d-%H%M%S");
    // Two copies within one second get a number each after the first.
    std::string target = stem + ".sqlite";
    for (int n = 2; PathExists(target) && n < 1000; ++n)
        target = stem + "-" + std::to_string(n) + ".sqlite";
    return CopyDatabaseTo(db, target);
}

StoreStatus DailyBackupIfDue(db::SqliteConnection& db, const std::string& directory,
                             std::time_t now) {
    const std::string target =
        directory + "/" + kDailyPrefix + LocalStamp(now, "%Y%m%d") + ".sqlite";
    if (PathExists(target))
        return StoreStatus::done();
    if (!platform::makeDirectories(directory))
        return BackupFailed(directory);
    const StoreStatus copied = CopyDatabaseTo(db, target);
    // Another program may have made today's copy in the meantime.
    if (!copied && !PathExists(target))
        return copied;
    PruneDailyBackups(directory, kDailyBackupsKept);
    return StoreStatus::done();
}

void PruneDailyBackups(const std::string& directory, int keep) {
    std::vector<std::string> daily;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kDailyPrefix, 0) == 0 && name.size() > 7 &&
            name.compare(name.size() - 7, 7, ".sqlite") == 0)
            daily.push_back(name);
    }
    // The day in the name sorts as text.
    std::sort(daily.begin(), daily.end());
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < daily.size(); ++i)
        ::unlink((directory + "/" + daily[i]).c_str());
}
