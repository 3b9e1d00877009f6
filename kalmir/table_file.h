#pragma once
// The SQLite file of one table: checks and creates the schema, and reads and writes
// nodes, field texts and field definitions with bound statements.

#include "db/sqlite_connection.h"
#include "kalmir/field_definition.h"
#include "kalmir/node_tree.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kalmir {

struct OpenOptions {
    bool readOnly = false;
    bool create = false;
    bool checkIntegrity = false;
};

class TableFile {
public:
    // Null when the file is missing (unless create), empty (unless create), damaged or
    // no table; the file is then left as it was. `*busy` (when given) tells
    // whether another connection's lock was the reason.
    static std::unique_ptr<TableFile> open(const std::string& path, const OpenOptions& options,
                                           bool* busy = nullptr);

    db::SqliteConnection& connection() { return m_db; }
    bool readOnly() const { return m_readOnly; }
    const std::string& path() const { return m_path; }

    std::vector<NodeRecord> loadNodes();
    std::vector<FieldDefinition> loadFieldDefinitions();
    // Changes whenever another connection commits to the file.
    int64_t dataVersion();

    // Missing row: nullopt. Errors: nullopt as well.
    // Calls `visit` with (node, field, text) for every stored field text.
    void forEachFieldText(const std::function<void(int32_t, int32_t, std::string)>& visit);
    std::vector<std::pair<int32_t, std::string>> fieldTexts(int32_t id);
    bool writeFieldText(int32_t id, int32_t field, const std::string& text);
    bool writeFieldDefinition(const FieldDefinition& definition);

    // Structural writes; the caller holds a transaction.
    int32_t insertNode(int32_t parentId, bool isCategory, const std::string& name, int64_t sort);
    bool placeNode(int32_t id, int32_t parentId, int64_t sort);
    bool renameNode(int32_t id, const std::string& name);
    bool deleteNode(int32_t id);
    bool deleteAllNodes();
    bool deleteRecordsOnly();

private:
    TableFile() = default;
    bool createSchema();
    bool hasTableMarker();

    db::SqliteConnection m_db;
    std::string m_path;
    bool m_readOnly = false;
};

} // namespace kalmir
