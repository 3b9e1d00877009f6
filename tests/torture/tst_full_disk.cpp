// A full disk: the settings file and a table on a small tmpfs that a filler file
// has filled up. A failed save leaves the old settings file whole and says so; a
// failed table write reports failure and leaves the table intact. Mounting needs
// root (or CAP_SYS_ADMIN); elsewhere the test is skipped.

#include "kalmir/kalmir.h"
#include "kalmir/table_fields.h"
#include "platform/profile_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDiskTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(m_mountPoint.isValid());
        if (::mount("tmpfs", m_mountPoint.path().toUtf8().constData(), "tmpfs", 0, "size=512k") !=
            0)
            QSKIP("Mounting a small tmpfs is not allowed here (it needs root or "
                  "CAP_SYS_ADMIN); the full-disk test is skipped.");
        m_mounted = true;
    }

    void cleanupTestCase() {
        if (m_mounted)
            ::umount2(m_mountPoint.path().toUtf8().constData(), MNT_DETACH);
    }

    void cleanup() { QFile::remove(filler()); }

    void settingsSaveFailsAndKeepsTheOldFile() {
        const std::string path = onDisk("norvalo.INI");
        {
            platform::ProfileFile old(path);
            old.writeString("MAIN", "BETRAG", "1234,50");
            old.writeInt("MAIN", "MEMO", 1);
            QVERIFY(old.save());
        }
        const QByteArray oldBytes = contentOf(path);

        platform::ProfileFile profile(path);
        profile.writeString("MAIN", "BETRAG", std::string(100000, '9'));
        profile.writeInt("MAIN", "MEMO", 0);
        QVERIFY(fillDisk());
        QVERIFY(!profile.save());
        QCOMPARE(contentOf(path), oldBytes);
        QCOMPARE(QDir(m_mountPoint.path()).entryList({"norvalo.INI*"}, QDir::Files),
                 QStringList{"norvalo.INI"});

        // With room again the same save goes through.
        QVERIFY(QFile::remove(filler()));
        QVERIFY(profile.save());
        QCOMPARE(platform::ProfileFile(path).getInt("MAIN", "MEMO", 1), 0);
    }

    void tableWriteFailsAndKeepsTheTable() {
        const std::string path = onDisk("AfA-Tabelle.dbd");
        int32_t db = KALMIR_OpenDB(path.c_str(), open_flag::kWritable, open_flag::kCreate,
                                   open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                                   open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db > 0);
        const int32_t id = KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0);
        QVERIFY(id > 0);
        QCOMPARE(KALMIR_SetData(db, 2, "10", id, 0, 0, 0), 1);

        QVERIFY(fillDisk());
        const std::string big(200000, 'x');
        QCOMPARE(KALMIR_SetData(db, 3, big.c_str(), id, 0, 0, 0), 0);
        QCOMPARE(KALMIR_GetLastError(), KALMIR_ERROR_IO);
        QCOMPARE(KALMIR_AddRecord(db, -2, 0, 0, 0, -1, 1, 0) > 0, false);
        QCOMPARE(KALMIR_CloseDB(db), 1);

        // Opened again with the integrity check: the old contents, nothing of the
        // failed writes.
        db = KALMIR_OpenDB(path.c_str(), open_flag::kWritable, open_flag::kMustExist,
                           open_flag::kReserved, open_flag::kReserved, open_flag::kChecked,
                           open_flag::kReserved, open_flag::kReserved);
        QVERIFY(db > 0);
        QCOMPARE(QByteArray(KALMIR_GetData(db, 2, id, 0, 0)), QByteArray("10"));
        QCOMPARE(QByteArray(KALMIR_GetData(db, 3, id, 0, 0)), QByteArray());

        QVERIFY(QFile::remove(filler()));
        QCOMPARE(KALMIR_SetData(db, 3, big.c_str(), id, 0, 0, 0), 1);
        KALMIR_CloseDB(db);
    }

private:
    std::string onDisk(const char* name) const {
        return m_mountPoint.filePath(QString::fromUtf8(name)).toStdString();
    }
    QString filler() const { return m_mountPoint.filePath(QStringLiteral("filler")); }
    static QByteArray contentOf(const std::string& path) {
        QFile file(QString::fromStdString(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    // Writes a filler file until the file system has no byte left.
    bool fillDisk() const {
        const int fd = ::open(filler().toUtf8().constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, '\0');
        int error = 0;
        for (size_t size = block.size(); size > 0;) {
            if (::write(fd, block.constData(), size) < 0) {
                error = errno;
                if (error != ENOSPC)
                    break;
                size /= 2; // the last blocks may be smaller
            }
        }
        ::close(fd);
        return error == ENOSPC;
    }

    QTemporaryDir m_mountPoint;
    bool m_mounted = false;
};

QTEST_GUILESS_MAIN(FullDiskTest)
#include "tst_full_disk.moc"
