// Where the window finds its tables: beside the program while it runs from its
// build tree, else (installed) the asset table as the user's copy (brought up to date only
// while the user has not changed it), the print table in the user's cache.

#include "data/table_locations.h"
#include "file_bytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Directory strings here end in a slash, so file names are appended directly, as in userCopy() and
// the expected paths.
std::string Dir(const QString& path) {
    return (path + QLatin1Char('/')).toStdString();
}

} // namespace

// Every path lives under m_dir: program stands for the program directory, and home/data and
// home/cache for the user's directories, which exist only once LocateTables creates them.
class TstTableLocations : public QObject {
    Q_OBJECT

private slots:
    void init();
    void buildTreeKeepsEverythingThere();
    void installedProgramDirectoryUsesTheUsersDirectories();
    void theBuildMarkerDecidesNotWritability_data();
    void theBuildMarkerDecidesNotWritability();
    void packageUpdateOfTheAssetTable_data();
    void packageUpdateOfTheAssetTable();
    void noCopyPossibleFallsBackToTheShippedTable();
    void userDirectoriesFollowXdg_data();
    void userDirectoriesFollowXdg();

private:
    QString program() const { return m_dir.filePath(QStringLiteral("program")); }
    QString shipped() const { return program() + QStringLiteral("/AfA-Tabelle.dbd"); }
    // User directories inside m_dir, passed in so that no test touches the real home directory.
    UserDirectories user() const {
        return {Dir(m_dir.filePath(QStringLiteral("home/data/norvalo"))),
                Dir(m_dir.filePath(QStringLiteral("home/cache/norvalo")))};
    }
    // The user's copy of the asset table; its stamp is this path with .stamp appended.
    QString userCopy() const { return QString::fromStdString(user().data) + "AfA-Tabelle.dbd"; }

    QTemporaryDir m_dir;
};

// Runs before each test and each data row, emptying m_dir and leaving only the program directory
// with the shipped table reading shipped table 1.
void TstTableLocations::init() {
    QVERIFY(m_dir.isValid());
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(program()));
    WriteAll(shipped(), "shipped table 1");
}

// With the build-tree flag set, all three tables resolve inside the program directory and no user
// directory is created.
void TstTableLocations::buildTreeKeepsEverythingThere() {
    const TableLocations tables = LocateTables(Dir(program()), true, user());
    QCOMPARE(QString::fromStdString(tables.assetTable), shipped());
    QCOMPARE(QString::fromStdString(tables.vatTable), program() + "/Steuersaetze.dbd");
    QCOMPARE(QString::fromStdString(tables.printTable), program() + "/AfA-Plan-Druck.dbd");
    QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("home"))));
}

// Installed, the asset table is copied into the user's data directory and is writable even though
// the shipped file is read-only; vatTable stays beside the program, and the print table goes into
// the newly created cache directory.
void TstTableLocations::installedProgramDirectoryUsesTheUsersDirectories() {
    QVERIFY(
        QFile::setPermissions(shipped(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const TableLocations tables = LocateTables(Dir(program()), false, user());
    QCOMPARE(QString::fromStdString(tables.assetTable), userCopy());
    QCOMPARE(ReadAll(userCopy()), QByteArray("shipped table 1"));
    QVERIFY(QFileInfo(userCopy()).permissions() & QFile::WriteOwner);
    QCOMPARE(QString::fromStdString(tables.vatTable), program() + "/Steuersaetze.dbd");
    const QString cache = QString::fromStdString(user().cache);
    QCOMPARE(QString::fromStdString(tables.printTable), cache + "AfA-Plan-Druck.dbd");
    QVERIFY(QFileInfo(cache).isDir());
    // The new directories are the user's alone.
    QCOMPARE(QFileInfo(m_dir.filePath(QStringLiteral("home/data"))).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther),
             QFile::Permissions());
}

void TstTableLocations::theBuildMarkerDecidesNotWritability_data() {
    QTest::addColumn<QString>("marker"); // what stands at ".norvalo-build-tree"
    QTest::addColumn<bool>("inBuildTree");
    QTest::newRow("installed: no marker in a writable directory") << "" << false;
    QTest::newRow("build tree: the marker file") << "file" << true;
    QTest::newRow("a directory is no marker") << "directory" << false;
    QTest::newRow("a link is no marker") << "link" << false;
}

// Only a regular file named .norvalo-build-tree marks a build tree; a directory or a symbolic link
// of that name does not, and writability plays no part.
void TstTableLocations::theBuildMarkerDecidesNotWritability() {
    // The program directory is writable in every row, as it is for root.
    QFETCH(QString, marker);
    QFETCH(bool, inBuildTree);
    const QString markerPath = program() + "/.norvalo-build-tree";
    if (marker == QLatin1String("file"))
        WriteAll(markerPath, "marker");
    else if (marker == QLatin1String("directory"))
        QVERIFY(QDir().mkpath(markerPath));
    else if (marker == QLatin1String("link"))
        QVERIFY(QFile::link(shipped(), markerPath));
    QVERIFY(QFileInfo(program()).isWritable());
    QCOMPARE(IsBuildTreeProgramDir(Dir(program())), inBuildTree);

    // Hidden and system entries are listed too, so a stamp or any other new file in the program
    // directory would show.
    const QStringList before = QDir(program()).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::NoDotAndDotDot | QDir::System);
    // The one-argument LocateTables uses the default user directories; these variables make them
    // equal user(), home/data/norvalo/ and home/cache/norvalo/.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home/data"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("home/cache"))));
    const TableLocations tables = LocateTables(Dir(program()));
    // A build tree keeps the asset table beside the program; otherwise it becomes the copy in the
    // user's data directory.
    const QString dir = inBuildTree ? program() + "/" : QString::fromStdString(user().data);
    QCOMPARE(QString::fromStdString(tables.assetTable), dir + "AfA-Tabelle.dbd");
    if (!inBuildTree) {
        QVERIFY(QString::fromStdString(tables.printTable).startsWith(m_dir.filePath("home/")));
        // Nothing was written into the program directory.
        QCOMPARE(QDir(program()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot |
                                           QDir::System),
                 before);
        QCOMPARE(ReadAll(shipped()), QByteArray("shipped table 1"));
    }
}

// Each row: what the user writes into the copy, whether its stamp is removed, and what the copy
// must hold after the package update.
void TstTableLocations::packageUpdateOfTheAssetTable_data() {
    QTest::addColumn<QByteArray>("userChange");
    QTest::addColumn<bool>("loseStamp");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("unchanged copy takes the new table")
        << QByteArray() << false << QByteArray("shipped table 2");
    QTest::newRow("changed copy is kept")
        << QByteArray("changed by the user") << false << QByteArray("changed by the user");
    QTest::newRow("copy without stamp is the user's")
        << QByteArray() << true << QByteArray("shipped table 1");
}

// The first call makes the copy and its stamp; after the shipped table becomes shipped table 2, a
// call replaces only an unchanged, stamped copy, so an edited copy or one without a stamp keeps
// its bytes.
void TstTableLocations::packageUpdateOfTheAssetTable() {
    QFETCH(QByteArray, userChange);
    QFETCH(bool, loseStamp);
    QFETCH(QByteArray, expected);
    LocateTables(Dir(program()), false, user());
    if (!userChange.isEmpty())
        WriteAll(userCopy(), userChange);
    if (loseStamp)
        QVERIFY(QFile::remove(userCopy() + ".stamp"));

    WriteAll(shipped(), "shipped table 2"); // the package update
    const TableLocations tables = LocateTables(Dir(program()), false, user());
    QCOMPARE(QString::fromStdString(tables.assetTable), userCopy());
    QCOMPARE(ReadAll(userCopy()), expected);
    // The decision holds on the next start too.
    LocateTables(Dir(program()), false, user());
    QCOMPARE(ReadAll(userCopy()), expected);
    // No .partial file may remain beside the copy after these calls.
    QVERIFY(!QFileInfo::exists(userCopy() + ".partial"));
}

void TstTableLocations::noCopyPossibleFallsBackToTheShippedTable() {
    // A file where the data directory should be: no copy can be made.
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("home"))));
    WriteAll(m_dir.filePath(QStringLiteral("home/data")), "in the way");
    // home/data is a file, so home/data/norvalo cannot be created, and the asset table falls back
    // to the shipped path.
    const TableLocations tables = LocateTables(Dir(program()), false, user());
    QCOMPARE(QString::fromStdString(tables.assetTable), shipped());
}

// Relative XDG values are treated like unset ones and fall back to HOME with .local/share or
// .cache; every result ends in norvalo and a slash.
void TstTableLocations::userDirectoriesFollowXdg_data() {
    QTest::addColumn<QByteArray>("dataHome");
    QTest::addColumn<QByteArray>("cacheHome");
    QTest::addColumn<QString>("expectedData");
    QTest::addColumn<QString>("expectedCache");
    QTest::newRow("set") << QByteArray("/x/data") << QByteArray("/x/cache") << "/x/data/norvalo/"
                         << "/x/cache/norvalo/";
    QTest::newRow("unset") << QByteArray() << QByteArray() << "/home/b/.local/share/norvalo/"
                           << "/home/b/.cache/norvalo/";
    QTest::newRow("relative values are ignored")
        << QByteArray("data") << QByteArray("cache") << "/home/b/.local/share/norvalo/"
        << "/home/b/.cache/norvalo/";
}

void TstTableLocations::userDirectoriesFollowXdg() {
    QFETCH(QByteArray, dataHome);
    QFETCH(QByteArray, cacheHome);
    QFETCH(QString, expectedData);
    QFETCH(QString, expectedCache);
    const QByteArray oldHome = qgetenv("HOME");
    // A fixed HOME makes the fallback paths predictable.
    qputenv("HOME", "/home/b");
    const auto setOrUnset = [](const char* name, const QByteArray& value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    setOrUnset("XDG_DATA_HOME", dataHome);
    setOrUnset("XDG_CACHE_HOME", cacheHome);
    const UserDirectories dirs = DefaultUserDirectories();
    // HOME is restored before the comparisons, since a failing QCOMPARE returns at once and would
    // leave it changed.
    qputenv("HOME", oldHome);
    QCOMPARE(QString::fromStdString(dirs.data), expectedData);
    QCOMPARE(QString::fromStdString(dirs.cache), expectedCache);
}

QTEST_GUILESS_MAIN(TstTableLocations)
#include "tst_table_locations.moc"
