#include "platform/profile_file.h"

#include "tests/support/logged_messages.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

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
    void failedSaveIsLoggedWhenAskedFor_data();
    void failedSaveIsLoggedWhenAskedFor();
    void hostileFilesAreLeftAlone_data();
    void hostileFilesAreLeftAlone();
    void createsTheConfigDirectory();
    void savesThroughLinksAndKeepsTheMode_data();
    void savesThroughLinksAndKeepsTheMode();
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

void TestProfileFile::failedSaveIsLoggedWhenAskedFor_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("logged");
    QTest::newRow("no rules: silent") << QString() << false;
    QTest::newRow("norvalo.* on") << "norvalo.*=true" << true;
    QTest::newRow("only the settings on") << "norvalo.settings.info=true" << true;
    QTest::newRow("another category on") << "norvalo.banner.info=true" << false;
}

void TestProfileFile::failedSaveIsLoggedWhenAskedFor() {
    QFETCH(QString, rules);
    QFETCH(bool, logged);
    // A directory where the file should go.
    const QString file = path("unsaved.INI");
    QVERIFY(QDir().mkpath(file));
    QLoggingCategory::setFilterRules(rules);
    QStringList messages;
    {
        const LoggedMessages log("norvalo.settings");
        platform::ProfileFile profile(file.toStdString());
        profile.writeInt("MAIN", "MEMO", 0);
        const bool saved = profile.save();
        messages = log.messages();
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(!saved);
    }
    QVERIFY(QDir().rmdir(file));
    if (!logged) {
        QCOMPARE(messages, QStringList());
        return;
    }
    // Reading it was refused too; saving says why it failed.
    const QStringList unsaved = messages.filter(QStringLiteral("settings not saved:"));
    QCOMPARE(unsaved.size(), 1);
    QVERIFY2(unsaved.front().endsWith(file), qPrintable(unsaved.front()));
}

void TestProfileFile::hostileFilesAreLeftAlone_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("link to /dev/zero") << "zero";
    QTest::newRow("larger than 1 MiB") << "large";
}

void TestProfileFile::hostileFilesAreLeftAlone() {
    // Each is read without blocking or exhausting the memory, gives the
    // defaults, and is not written over when the settings are saved.
    QFETCH(QString, kind);
    const QString file = path("hostile.INI");
    QByteArray large;
    if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else if (kind == QLatin1String("zero")) {
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    } else {
        large = "[MAIN]\nMEMO=0\n" + QByteArray(platform::kMaxProfileBytes, '#');
        writeFile(file, large);
    }

    platform::ProfileFile profile(file.toStdString());
    QCOMPARE(profile.getInt("MAIN", "MEMO", 1), 1);
    profile.writeInt("MAIN", "MEMO", 0);
    QVERIFY(!profile.save());

    const QFileInfo info(file);
    if (kind == QLatin1String("fifo")) {
        struct stat st {};
        QCOMPARE(::lstat(QFile::encodeName(file).constData(), &st), 0);
        QVERIFY(S_ISFIFO(st.st_mode));
    } else if (kind == QLatin1String("zero")) {
        QCOMPARE(info.symLinkTarget(), QStringLiteral("/dev/zero"));
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), large);
    }
    QCOMPARE(QDir(m_dir.path()).entryList({"hostile.INI.*"}, QDir::AllEntries | QDir::System),
             QStringList{});
    QFile::remove(file);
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

void TestProfileFile::savesThroughLinksAndKeepsTheMode_data() {
    // How the settings path reaches the file: directly, or through links
    // (written as they would be with ln -s).
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<bool>("targetExists");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("saved");
    const QStringList direct;
    const QStringList absolute{"@real/target.INI"};
    const QStringList relative{"real/target.INI"};
    const QStringList chain{"hop.INI", "real/target.INI"};
    QTest::newRow("plain file 644") << direct << true << 0644 << true;
    QTest::newRow("private file 600 stays 600") << direct << true << 0600 << true;
    QTest::newRow("group-readable 640 stays 640") << direct << true << 0640 << true;
    QTest::newRow("read-only 444 left alone") << direct << true << 0444 << false;
    QTest::newRow("owner read-only 400 left alone") << direct << true << 0400 << false;
    QTest::newRow("absolute link") << absolute << true << 0600 << true;
    QTest::newRow("relative link") << relative << true << 0644 << true;
    QTest::newRow("chain of two links") << chain << true << 0600 << true;
    QTest::newRow("link to a read-only file") << relative << true << 0444 << false;
    QTest::newRow("link to a file not yet there") << relative << false << 0644 << true;
}

void TestProfileFile::savesThroughLinksAndKeepsTheMode() {
    QFETCH(QStringList, links);
    QFETCH(bool, targetExists);
    QFETCH(int, mode);
    QFETCH(bool, saved);
    QTemporaryDir dir; // links and files of this row only
    const auto in = [&](const QString& name) {
        return dir.filePath(name);
    };
    QVERIFY(QDir(dir.path()).mkpath("real"));
    const QString target = in("real/target.INI");
    const QByteArray oldContent = "[MAIN]\nMEMO=1\nJAHRE=7\n";
    if (targetExists) {
        writeFile(target, oldContent);
        QCOMPARE(::chmod(target.toUtf8().constData(), static_cast<mode_t>(mode)), 0);
    }
    // settings.INI -> links[0] -> links[1] ...; a link's text is relative to
    // the row's directory unless it starts with '@' (then absolute).
    const QString settings = links.isEmpty() ? target : in("settings.INI");
    QString linkPath = settings;
    for (const QString& next : links) {
        const bool absolute = next.startsWith('@');
        const QString name = absolute ? next.mid(1) : next;
        const QString text = absolute ? in(name) : name;
        QCOMPARE(::symlink(text.toUtf8().constData(), linkPath.toUtf8().constData()), 0);
        linkPath = in(name);
    }

    platform::ProfileFile profile(settings.toStdString());
    profile.writeInt("MAIN", "MEMO", 0);
    QCOMPARE(profile.save(), saved);

    if (!links.isEmpty())
        QVERIFY(QFileInfo(settings).isSymLink());
    if (saved) {
        const platform::ProfileFile reread(target.toStdString());
        QCOMPARE(reread.getInt("MAIN", "MEMO", 1), 0);
        QCOMPARE(reread.getString("MAIN", "JAHRE", ""), std::string(targetExists ? "7" : ""));
    } else {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), oldContent);
    }
    struct stat info {};
    QCOMPARE(::stat(target.toUtf8().constData(), &info), 0);
    QCOMPARE(static_cast<int>(info.st_mode & 07777), mode);
    QCOMPARE(QDir(in("real")).entryList(QDir::Files), QStringList{"target.INI"});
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
