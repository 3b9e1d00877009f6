#include "register/store/change_log.h"

#include "platform/clock.h"

#include <ctime>

namespace {

std::string NowIso() {
    const auto local = platform::toLocalTime(platform::now());
    if (!local)
        return "";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &*local);
    return text;
}

constexpr const char* kSelectEntries =
    "SELECT id, changed_at, operation, description, asset_id, year, before, after, reason, "
    "undone, undoes FROM change_log ";

ChangeEntry EntryFromRow(const db::SqliteStatement& row) {
    ChangeEntry entry;
    entry.id = row.columnInt(0);
    entry.changedAt = row.columnText(1);
    entry.operation = row.columnText(2);
    entry.description = row.columnText(3);
    if (!row.columnIsNull(4))
        entry.assetId = row.columnInt(4);
    if (!row.columnIsNull(5))
        entry.year = static_cast<int>(row.columnInt(5));
    if (!row.columnIsNull(6))
        entry.before = row.columnText(6);
    if (!row.columnIsNull(7))
        entry.after = row.columnText(7);
    entry.reason = row.columnText(8);
    entry.undone = row.columnInt(9) != 0;
    if (!row.columnIsNull(10))
        entry.undoes = row.columnInt(10);
    return entry;
}

void BindOptional(db::SqliteStatement& statement, int index,
                  const std::optional<std::string>& text) {
    if (text)
        statement.bind(index, *text);
    else
        statement.bindNull(index);
}

void BindOptional(db::SqliteStatement& statement, int index,
                  const std::optional<std::int64_t>& value) {
    if (value)
        statement.bind(index, *value);
    else
        statement.bindNull(index);
}

} // namespace

bool AppendChange(db::SqliteConnection& db, ChangeEntry& entry) {
    entry.changedAt = NowIso();
    db::SqliteStatement insert(db, "INSERT INTO change_log (changed_at, operation, description, "
                                   "asset_id, year, before, after, reason, undoes) "
                                   "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
    insert.bind(1, entry.changedAt).bind(2, entry.operation).bind(3, entry.description);
    BindOptional(insert, 4, entry.assetId);
    BindOptional(insert, 5, entry.year ? std::optional<std::int64_t>(*entry.year) : std::nullopt);
    BindOptional(insert, 6, entry.before);
    BindOptional(insert, 7, entry.after);
    insert.bind(8, entry.reason);
    BindOptional(insert, 9, entry.undoes);
    if (!insert.run())
        return false;
    entry.id = db.lastInsertId();
    return true;
}

bool ReadChangeLog(db::SqliteConnection& db, std::vector<ChangeEntry>& entries) {
    db::SqliteStatement query(db, (std::string(kSelectEntries) + "ORDER BY id").c_str());
    entries.clear();
    while (query.step())
        entries.push_back(EntryFromRow(query));
    return query.done();
}

bool NewestUndoable(db::SqliteConnection& db, std::optional<ChangeEntry>& entry) {
    db::SqliteStatement query(db, (std::string(kSelectEntries) +
                                   "WHERE undone = 0 AND operation <> 'rueckgaengig' "
                                   "ORDER BY id DESC LIMIT 1")
                                      .c_str());
    entry.reset();
    if (query.step())
        entry = EntryFromRow(query);
    return query.ok();
}

bool MarkUndone(db::SqliteConnection& db, std::int64_t id) {
    db::SqliteStatement update(db, "UPDATE change_log SET undone = 1 WHERE id = ?1");
    return update.bind(1, id).run();
}
