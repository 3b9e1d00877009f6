#pragma once
// The rows of assets and their disposals. Each function is one step inside the
// caller's transaction; a false return leaves the reason on the connection.

#include "db/sqlite_connection.h"
#include "register/asset.h"

#include <cstdint>
#include <optional>
#include <vector>

enum class RowsRead { Done, Failed, UnknownWords };
RowsRead ReadAllAssets(db::SqliteConnection& db, std::vector<Asset>& assets);
// Nothing when there is no such asset or the read failed (see the connection).
std::optional<Asset> ReadAsset(db::SqliteConnection& db, std::int64_t id);
// Stores a new asset with its id (0: the next free one) and revision as given.
bool InsertAssetRow(db::SqliteConnection& db, Asset& asset);
// Overwrites every field of the stored asset with the same id.
bool UpdateAssetRow(db::SqliteConnection& db, const Asset& asset);
bool DeleteAssetRow(db::SqliteConnection& db, std::int64_t id);
bool InventoryTaken(db::SqliteConnection& db, const std::string& inventory, std::int64_t otherThan);
// "A-0001" past the highest number of that shape in use.
std::string NextInventoryNumber(db::SqliteConnection& db);
