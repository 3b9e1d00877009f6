#pragma once
// Thin RAII wrapper over the sqlite3 C API: a connection, prepared statements with
// bound parameters, and an immediate transaction that rolls back unless committed.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteStatement;

class SqliteConnection {
public:
    // How long a statement waits for another connection's lock before it fails
    // with SQLITE_BUSY, unless set otherwise: long enough for another process to
    // finish any single write of ours, or a run of them.
    static constexpr int kBusyTimeoutMs = 30000;

    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Opens an existing file (never creates one unless create is set).
    bool open(const std::string& path, bool readOnly, bool create);
    void close();
    // Runs statements without parameters and without results (schema, pragmas).
    bool execute(const char* sql);
    sqlite3* handle() const { return m_db; }
    void setBusyTimeout(int milliseconds);
    // True when the last statement failed because another connection held a lock.
    bool lastFailureWasBusy() const;
    // The extended result code and SQLite's own text of the last failure.
    int lastErrorCode() const;
    std::string lastErrorMessage() const;
    // True when the connection cannot write (opened read-only, or the file is).
    bool readOnly() const;
    int64_t lastInsertId() const;
    // True while a transaction is open on the connection.
    bool inTransaction() const;
    // A statement prepared once and kept, reset and unbound, for the writes made
    // many times in a row. `sql` must be a string literal: it is the key.
    SqliteStatement& cached(const char* sql);

private:
    sqlite3* m_db = nullptr;
    std::map<const char*, std::unique_ptr<SqliteStatement>> m_cached;
};

class SqliteStatement {
public:
    SqliteStatement(SqliteConnection& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return m_stmt != nullptr; }
    SqliteStatement& bind(int index, int64_t value);
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bindNull(int index);
    // Steps once: true while a row is available. done() tells success after the end.
    bool step();
    bool done() const { return m_done && m_ok; }
    bool ok() const { return m_ok; }
    // Runs a statement without result rows; true on success. Resets afterwards.
    bool run();
    void reset();
    int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    bool columnIsNull(int column) const;

private:
    sqlite3_stmt* m_stmt = nullptr;
    bool m_ok = false;
    bool m_done = false;
};

// Inside a transaction already open on the connection (a batch of writes) it
// is a savepoint instead, so that a failed write undoes only itself.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool begun() const { return m_begun; }
    bool commit();

private:
    void rollback();

    SqliteConnection& m_db;
    bool m_nested = false;
    bool m_begun = false;
    bool m_finished = false;
};

} // namespace db
