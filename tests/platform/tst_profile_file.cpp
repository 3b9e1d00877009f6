#include "platform/profile_file.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFileInfo>

class TestProfileFile : public QObject {
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_dir.isValid()); }

    void unusableFilesGiveDefaults_data();
    void unusableFilesGiveDefaults();
    void readsIntegers_data();
    void readsIntegers();
    void restoresExactTexts_data();
    void restoresExactTexts();
    void keepsOtherSectionsAndKeys();
    void failedSaveLeavesTheOldFile();
    void createsTheConfigDirectory();
    void defaultPathFollowsXdgConfigHome();

private:
    QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void writeFile(const QString& file, const QByteArray& content) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    QTemporaryDir m_dir;
};

void TestProfileFile::unusableFilesGiveDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::newRow("missing") << QByteArray() << false;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[\x01=\x02\n\x80\x81", 10) << true;
    QTest::newRow("other section only") << QByteArray("[OTHER]\nMEMO=0\n") << true;
    QTest::newRow("text without sections") << QByteArray("hello world\n=;[\n") << true;
}

void TestProfileFile::unusableFilesGiveDefaults() {
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    const QString file = path("settings.INI");
    if (create)
        writeFile(file, content);

    const platform::ProfileFile profile(file.toStdString());
    QCOMPARE(profile.getInt("MAIN", "MEMO", 1), 1);
    QCOMPARE(profile.getInt("MAIN", "STEUERN", -7), -7);
    QCOMPARE(profile.getString("MAIN", "DATUM", "none"), std::string("none"));
}

void TestProfileFile::readsIntegers_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("number");
    QTest::newRow("plain") << QByteArray("42") << 42;
    QTest::newRow("negative") << QByteArray("-1") << -1;
    QTest::newRow("leading digits only") << QByteArray("12abc") << 12;
    QTest::newRow("no digits") << QByteArray("abc") << 0;
    QTest::newRow("empty value") << QByteArray("") << 0;
    QTest::newRow("too large saturates") << QByteArray("99999999999") << 2147483647;
}

void TestProfileFile::readsIntegers() {
    QFETCH(QByteArray, value);
    QFETCH(int, number);
    const QString file = path("ints.INI");
    writeFile(file, "[MAIN]\nSTEUERN=" + value + "\n");
    const platform::ProfileFile profile(file.toStdString());
    QCOMPARE(profile.getInt("MAIN", "STEUERN", 99), number);
}

void TestProfileFile::restoresExactTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("German amount") << "1234,50";
    QTest::newRow("date") << "01.07.2006";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks at both ends") << "  12,5 ";
    QTest::newRow("equals sign and semicolon") << "a=b;c";
    QTest::newRow("hash") << "#1";
    QTest::newRow("umlauts") << "Gebäude über Grund";
    QTest::newRow("brackets") << "[MAIN]";
    QTest::newRow("in quotes") << "\"12,5\"";
    QTest::newRow("two quotes") << "\"\"";
    QTest::newRow("one quote") << "\"";
    QTest::newRow("quotes and blanks") << " \"a\" ";
}

void TestProfileFile::restoresExactTexts() {
    QFETCH(QString, text);
    const std::string file = path("texts.INI").toStdString();
    {
        platform::ProfileFile profile(file);
        profile.writeString("MAIN", "BETRAG", text.toStdString());
        profile.writeInt("MAIN", "MEMO", 0);
        QVERIFY(profile.save());
    }
    const platform::ProfileFile profile(file);
    QCOMPARE(QString::fromStdString(profile.getString("MAIN", "BETRAG", "absent")), text);
    QCOMPARE(profile.getInt("MAIN", "MEMO", 1), 0);
}

void TestProfileFile::keepsOtherSectionsAndKeys() {
    const QString file = path("keep.INI");
    writeFile(file, "[OTHER]\nA=1\n[MAIN]\nUNKNOWN=x\nMEMO=1\n");
    {
        platform::ProfileFile profile(file.toStdString());
        profile.writeInt("MAIN", "MEMO", 0);
        QVERIFY(profile.save());
    }
    const platform::ProfileFile profile(file.toStdString());
    QCOMPARE(profile.getInt("OTHER", "A", 0), 1);
    QCOMPARE(profile.getString("MAIN", "UNKNOWN", ""), std::string("x"));
    QCOMPARE(profile.getInt("MAIN", "MEMO", 1), 0);
}

void TestProfileFile::failedSaveLeavesTheOldFile() {
    // A directory stands where the file should go: the rename fails (also
    // for root), and neither it nor a temporary file may be left changed.
    const QString file = path("occupied.INI");
    QVERIFY(QDir().mkdir(file));
    writeFile(file + "/keep", "content");

    platform::ProfileFile profile(file.toStdString());
    profile.writeInt("MAIN", "MEMO", 0);
    QVERIFY(!profile.save());
    QVERIFY(QFileInfo(file).isDir());
    QCOMPARE(QDir(file).entryList(QDir::Files), QStringList{"keep"});
    QCOMPARE(QDir(m_dir.path()).entryList({"occupied.INI.*"}, QDir::Files), QStringList{});
}

void TestProfileFile::createsTheConfigDirectory() {
    const std::string file = path("new-config/norvalo.INI").toStdString();
    platform::ProfileFile profile(file);
    profile.writeString("MAIN", "JAHRE", "10");
    QVERIFY(profile.save());
    QCOMPARE(platform::ProfileFile(file).getString("MAIN", "JAHRE", ""), std::string("10"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(path("new-config")).entryList(QDir::Files), QStringList{"norvalo.INI"});
}

void TestProfileFile::defaultPathFollowsXdgConfigHome() {
    qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
    QCOMPARE(QString::fromStdString(platform::defaultProfilePath()),
             m_dir.path() + "/tst_profile_file.INI");
    qunsetenv("XDG_CONFIG_HOME");
    qputenv("HOME", "/home/buchhaltung");
    QCOMPARE(QString::fromStdString(platform::defaultProfilePath()),
             QStringLiteral("/home/buchhaltung/.config/tst_profile_file.INI"));
}

QTEST_GUILESS_MAIN(TestProfileFile)
#include "tst_profile_file.moc"
