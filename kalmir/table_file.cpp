#include "kalmir/table_file.h"

#include "kalmir/library_options.h"

#include <sys/stat.h>

namespace kalmir {

namespace {

constexpr const char* kFormatMarker = "kalmir-table 1";

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS kalmir_info(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS nodes(
    id INTEGER PRIMARY KEY,
    parent INTEGER NOT NULL,
    sort INTEGER NOT NULL,
    is_category INTEGER NOT NULL,
    name TEXT NOT NULL DEFAULT '');
CREATE INDEX IF NOT EXISTS nodes_by_parent ON nodes(parent, sort);
CREATE TABLE IF NOT EXISTS node_fields(
    node INTEGER NOT NULL,
    field INTEGER NOT NULL,
    value TEXT NOT NULL,
    PRIMARY KEY(node, field)) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS field_defs(
    field INTEGER PRIMARY KEY,
    short_name TEXT NOT NULL,
    heading TEXT NOT NULL,
    align INTEGER NOT NULL,
    number_kind INTEGER NOT NULL);
)sql";

enum class FileState { Missing, Empty, Present };

FileState stateOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return FileState::Missing;
    return info.st_size == 0 ? FileState::Empty : FileState::Present;
}

} // namespace

std::unique_ptr<TableFile> TableFile::open(const std::string& path, const OpenOptions& options,
                                           bool* busy) {
    if (busy)
        *busy = false;
    const FileState state = stateOf(path);
    const bool createNew = state != FileState::Present;
    if (createNew && (!options.create || options.readOnly))
        return nullptr;
    std::unique_ptr<TableFile> file(new TableFile);
    file->m_path = path;
    file->m_readOnly = options.readOnly;
    if (!file->m_db.open(path, options.readOnly, createNew))
        return nullptr;
    const auto refuse = [&file, busy]() -> std::unique_ptr<TableFile> {
        if (busy)
            *busy = file->m_db.lastFailureWasBusy();
        return nullptr;
    };
    file->m_db.setBusyTimeout(
        LibraryOptions::instance().lockWaitMs(db::SqliteConnection::kBusyTimeoutMs));
    if (createNew && !file->createSchema())
        return refuse();
    if (options.checkIntegrity) {
        db::SqliteStatement check(file->m_db, "PRAGMA quick_check");
        if (!check.step() || check.columnText(0) != "ok")
            return refuse();
    }
    if (!file->hasTableMarker())
        return refuse();
    return file;
}

bool TableFile::createSchema() {
    db::SqliteTransaction transaction(m_db);
    if (!transaction.begun() || !m_db.execute(kSchema))
        return false;
    db::SqliteStatement marker(m_db, "INSERT OR REPLACE INTO kalmir_info(key, value) "
                                     "VALUES('format', ?1)");
    return marker.bind(1, std::string_view(kFormatMarker)).run() && transaction.commit();
}

bool TableFile::hasTableMarker() {
    db::SqliteStatement marker(m_db, "SELECT value FROM kalmir_info WHERE key = 'format'");
    return marker.step() && marker.columnText(0) == kFormatMarker;
}

std::vector<NodeRecord> TableFile::loadNodes() {
    std::vector<NodeRecord> rows;
    db::SqliteStatement query(m_db, "SELECT id, parent, is_category, name FROM nodes "
                                    "ORDER BY parent, sort, id");
    while (query.step())
        rows.push_back(NodeRecord{static_cast<int32_t>(query.columnInt(0)),
                                  static_cast<int32_t>(query.columnInt(1)), query.columnInt(2) != 0,
                                  query.columnText(3)});
    return rows;
}

std::vector<FieldDefinition> TableFile::loadFieldDefinitions() {
    std::vector<FieldDefinition> definitions;
    db::SqliteStatement query(m_db, "SELECT field, short_name, heading, align, number_kind "
                                    "FROM field_defs ORDER BY field");
    while (query.step())
        definitions.push_back(FieldDefinition{static_cast<int32_t>(query.columnInt(0)),
                                              query.columnText(1), query.columnText(2),
                                              static_cast<FieldAlign>(query.columnInt(3)),
                                              static_cast<NumberKind>(query.columnInt(4))});
    return definitions;
}

int64_t TableFile::dataVersion() {
    db::SqliteStatement& query = m_db.cached("PRAGMA data_version");
    const int64_t version = query.step() ? query.columnInt(0) : -1;
    query.reset();
    return version;
}

void TableFile::forEachFieldText(const std::function<void(int32_t, int32_t, std::string)>& visit) {
    db::SqliteStatement query(m_db, "SELECT node, field, value FROM node_fields");
    while (query.step())
        visit(static_cast<int32_t>(query.columnInt(0)), static_cast<int32_t>(query.columnInt(1)),
              query.columnText(2));
}

std::vector<std::pair<int32_t, std::string>> TableFile::fieldTexts(int32_t id) {
    std::vector<std::pair<int32_t, std::string>> texts;
    db::SqliteStatement query(m_db, "SELECT field, value FROM node_fields WHERE node = ?1 "
                                    "ORDER BY field");
    query.bind(1, id);
    while (query.step())
        texts.emplace_back(static_cast<int32_t>(query.columnInt(0)), query.columnText(1));
    return texts;
}

bool TableFile::writeFieldText(int32_t id, int32_t field, const std::string& text) {
    db::SqliteStatement& write =
        m_db.cached("INSERT OR REPLACE INTO node_fields(node, field, value) "
                    "VALUES(?1, ?2, ?3)");
    return write.bind(1, id).bind(2, field).bind(3, text).run();
}

bool TableFile::writeFieldDefinition(const FieldDefinition& d) {
    db::SqliteStatement write(m_db, "INSERT OR REPLACE INTO field_defs(field, short_name, heading, "
                                    "align, number_kind) VALUES(?1, ?2, ?3, ?4, ?5)");
    return write.bind(1, d.index)
        .bind(2, d.shortName)
        .bind(3, d.heading)
        .bind(4, static_cast<int64_t>(d.align))
        .bind(5, static_cast<int64_t>(d.numberKind))
        .run();
}

int32_t TableFile::insertNode(int32_t parentId, bool isCategory, const std::string& name,
                              int64_t sort) {
    db::SqliteStatement& insert = m_db.cached("INSERT INTO nodes(parent, sort, is_category, name) "
                                              "VALUES(?1, ?2, ?3, ?4)");
    if (!insert.bind(1, parentId).bind(2, sort).bind(3, isCategory ? 1 : 0).bind(4, name).run())
        return -1;
    const int64_t id = m_db.lastInsertId();
    return id > 0 && id <= INT32_MAX ? static_cast<int32_t>(id) : -1;
}

bool TableFile::placeNode(int32_t id, int32_t parentId, int64_t sort) {
    db::SqliteStatement update(m_db, "UPDATE nodes SET parent = ?2, sort = ?3 WHERE id = ?1");
    return update.bind(1, id).bind(2, parentId).bind(3, sort).run();
}

bool TableFile::renameNode(int32_t id, const std::string& name) {
    db::SqliteStatement update(m_db, "UPDATE nodes SET name = ?2 WHERE id = ?1");
    return update.bind(1, id).bind(2, name).run();
}

bool TableFile::deleteNode(int32_t id) {
    db::SqliteStatement fields(m_db, "DELETE FROM node_fields WHERE node = ?1");
    db::SqliteStatement node(m_db, "DELETE FROM nodes WHERE id = ?1");
    return fields.bind(1, id).run() && node.bind(1, id).run();
}

bool TableFile::deleteAllNodes() {
    return m_db.execute("DELETE FROM node_fields; DELETE FROM nodes;");
}

bool TableFile::deleteRecordsOnly() {
    return m_db.execute("DELETE FROM node_fields WHERE node IN "
                        "(SELECT id FROM nodes WHERE is_category = 0);"
                        "DELETE FROM nodes WHERE is_category = 0;");
}

} // namespace kalmir
