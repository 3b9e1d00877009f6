#include "db/sqlite_connection.h"

#include <sqlite3.h>

namespace db {

SqliteConnection::~SqliteConnection() {
    close();
}

bool SqliteConnection::open(const std::string& path, bool readOnly, bool create) {
    close();
    int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (create && !readOnly)
        flags |= SQLITE_OPEN_CREATE;
    flags |= SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &m_db, flags, nullptr) != SQLITE_OK) {
        close();
        return false;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(m_db, 1);
    return true;
}

void SqliteConnection::close() {
    m_cached.clear();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SqliteConnection::execute(const char* sql) {
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteConnection::setBusyTimeout(int milliseconds) {
    if (m_db)
        sqlite3_busy_timeout(m_db, milliseconds);
}

bool SqliteConnection::lastFailureWasBusy() const {
    if (!m_db)
        return false;
    const int code = sqlite3_errcode(m_db);
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

int SqliteConnection::lastErrorCode() const {
    return m_db ? sqlite3_extended_errcode(m_db) : SQLITE_CANTOPEN;
}

std::string SqliteConnection::lastErrorMessage() const {
    return m_db ? std::string(sqlite3_errmsg(m_db)) : std::string("no connection");
}

bool SqliteConnection::readOnly() const {
    return !m_db || sqlite3_db_readonly(m_db, "main") != 0;
}

int64_t SqliteConnection::lastInsertId() const {
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

bool SqliteConnection::inTransaction() const {
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

SqliteStatement& SqliteConnection::cached(const char* sql) {
    auto& statement = m_cached[sql];
    if (!statement || !statement->valid())
        statement = std::make_unique<SqliteStatement>(*this, sql);
    statement->reset();
    return *statement;
}

SqliteStatement::SqliteStatement(SqliteConnection& db, const char* sql) {
    if (db.handle() && sqlite3_prepare_v2(db.handle(), sql, -1, &m_stmt, nullptr) != SQLITE_OK)
        m_stmt = nullptr;
    m_ok = m_stmt != nullptr;
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_stmt);
}

SqliteStatement& SqliteStatement::bind(int index, int64_t value) {
    if (m_stmt && sqlite3_bind_int64(m_stmt, index, value) != SQLITE_OK)
        m_ok = false;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, so any length is stored whole.
    if (m_stmt && sqlite3_bind_text64(m_stmt, index, text.data(), text.size(), SQLITE_TRANSIENT,
                                      SQLITE_UTF8) != SQLITE_OK)
        m_ok = false;
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    if (m_stmt && sqlite3_bind_null(m_stmt, index) != SQLITE_OK)
        m_ok = false;
    return *this;
}

bool SqliteStatement::step() {
    if (!m_stmt || !m_ok || m_done)
        return false;
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    m_done = true;
    if (rc != SQLITE_DONE)
        m_ok = false;
    return false;
}

bool SqliteStatement::run() {
    while (step()) {
    }
    const bool success = done();
    reset();
    return success;
}

void SqliteStatement::reset() {
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    m_ok = m_stmt != nullptr;
    m_done = false;
}

int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(m_stmt, column);
}

std::string SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    const int size = sqlite3_column_bytes(m_stmt, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SqliteStatement::columnIsNull(int column) const {
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

SqliteTransaction::SqliteTransaction(SqliteConnection& db)
    : m_db(db), m_nested(db.inTransaction()) {
    // IMMEDIATE takes the write lock at once, so the busy timeout covers the whole
    // transaction instead of failing half-way on a lock upgrade.
    m_begun = m_db.execute(m_nested ? "SAVEPOINT nested_write" : "BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction() {
    if (m_begun && !m_finished)
        rollback();
}

void SqliteTransaction::rollback() {
    if (m_nested)
        m_db.execute("ROLLBACK TO nested_write; RELEASE nested_write");
    else
        m_db.execute("ROLLBACK");
    m_finished = true;
}

bool SqliteTransaction::commit() {
    if (!m_begun || m_finished)
        return false;
    m_finished = m_db.execute(m_nested ? "RELEASE nested_write" : "COMMIT");
    if (!m_finished) {
        rollback();
        return false;
    }
    return true;
}

} // namespace db
