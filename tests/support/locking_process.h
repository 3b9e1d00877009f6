#pragma once
// Another program that holds a table locked against readers and writers (an
// exclusive SQLite transaction) for as long as the object lives. Tests that use it
// link SQLite.

#include <QString>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

class LockingProcess {
public:
    explicit LockingProcess(const QString& path) {
        int ready[2];
        int release[2];
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        const QByteArray file = path.toUtf8();
        m_child = ::fork();
        if (m_child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            sqlite3* db = nullptr;
            const bool locked =
                sqlite3_open(file.constData(), &db) == SQLITE_OK &&
                sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
            const char answer = locked ? 'L' : 'F';
            if (::write(ready[1], &answer, 1) == 1) {
                char ignored;
                while (::read(release[0], &ignored, 1) > 0) {
                }
            }
            ::_exit(0); // the lock goes with the process
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char answer = 0;
        m_locked = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'L';
        ::close(ready[0]);
    }
    ~LockingProcess() { unlock(); }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;

    bool locked() const { return m_locked; }
    void unlock() {
        if (m_release >= 0)
            ::close(m_release);
        m_release = -1;
        if (m_child > 0)
            ::waitpid(m_child, nullptr, 0);
        m_child = -1;
        m_locked = false;
    }

private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_locked = false;
};
