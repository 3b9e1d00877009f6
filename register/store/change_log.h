#pragma once
// The change log: one entry per change, with the state before and after as
// JSON text, so that the newest change can be undone.

#include "db/sqlite_connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The operations as stored.
namespace change_operation {
inline constexpr const char* kAssetAdded = "anlage_neu";
inline constexpr const char* kAssetChanged = "anlage_aendern";
inline constexpr const char* kAssetDeleted = "anlage_loeschen";
inline constexpr const char* kSettings = "einstellungen";
inline constexpr const char* kPoolChoice = "sammelposten";
inline constexpr const char* kYearLocked = "jahr_abschliessen";
inline constexpr const char* kYearReopened = "jahr_oeffnen";
inline constexpr const char* kUndo = "rueckgaengig";
} // namespace change_operation

struct ChangeEntry {
    std::int64_t id = 0;
    std::string changedAt; // local time, ISO
    std::string operation;
    std::string description; // German, as the user reads it
    std::optional<std::int64_t> assetId;
    std::optional<int> year;
    std::optional<std::string> before; // JSON; nothing where there was nothing
    std::optional<std::string> after;
    std::string reason;
    bool undone = false;
    std::optional<std::int64_t> undoes;
};

// Appends the entry (its id is set); a step inside the caller's transaction.
bool AppendChange(db::SqliteConnection& db, ChangeEntry& entry);
bool ReadChangeLog(db::SqliteConnection& db, std::vector<ChangeEntry>& entries);
// The newest entry that is neither undone nor an undo itself (nothing when
// there is none); false when the read failed.
bool NewestUndoable(db::SqliteConnection& db, std::optional<ChangeEntry>& entry);
bool MarkUndone(db::SqliteConnection& db, std::int64_t id);
