// The registered browser: which desktop entry the XDG files name for http
// addresses, and the program path taken from its command line.
#include "media/browser_path.h"
#include "platform/browser_command.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Every slot runs against a private XDG tree that init builds, so the browser found depends only
// on the files that slot writes there.
class TestBrowserPath : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pathFromCommand_data();
    void pathFromCommand();
    void registeredCommand();
    void userListComesBeforeSystemList();
    void nothingRegistered();
    void fifoInPlaceOfAFileIsSkipped();

private:
    // Writes text into a file named relative to the temporary directory. A failed open makes
    // QVERIFY return from this helper only, so the calling slot goes on and fails at its own
    // comparison.
    void write(const QString& relative, const QByteArray& text);
    // Held through a pointer so init can replace it before every slot; the old QTemporaryDir is
    // destroyed and, by default, removes its tree.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Qt Test calls init before each slot, so every slot starts with four empty applications
// directories and nothing left by the slot before it.
void TestBrowserPath::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    for (const char* name : {"config", "data", "sysconfig", "sysdata"})
        QDir(m_dir->path()).mkpath(QString::fromLatin1(name) + QStringLiteral("/applications"));
    // The four variables name the user and system places for configuration and data; pointing all
    // of them into the tree keeps the machine's real lists out of the result.
    qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_DATA_HOME", m_dir->filePath(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", m_dir->filePath(QStringLiteral("sysconfig")).toUtf8());
    qputenv("XDG_DATA_DIRS", m_dir->filePath(QStringLiteral("sysdata")).toUtf8());
    // Cleared so that no value inherited from the session running the suite is left for the lookup
    // to read.
    qunsetenv("XDG_CURRENT_DESKTOP");
}

void TestBrowserPath::write(const QString& relative, const QByteArray& text) {
    QFile file(m_dir->filePath(relative));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// Each row pairs an Exec command line with the path expected from it: a quoted path keeps its
// quotes, an unquoted one ends at the first space or quote, and a bare name loses its quotes.
void TestBrowserPath::pathFromCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("path");
    QTest::newRow("quoted path with spaces, then options")
        << R"("/opt/Web Browser/bin/web" --new-window %u)"
        << R"("/opt/Web Browser/bin/web")";
    QTest::newRow("bare path with options") << "/usr/bin/web --private %u"
                                            << "/usr/bin/web";
    QTest::newRow("bare path alone") << "/usr/bin/web"
                                     << "/usr/bin/web";
    // Without a slash the first word is taken, and in the next row its quotes are stripped, unlike
    // a quoted path with a slash.
    QTest::newRow("no slash: the program name") << "web %u"
                                                << "web";
    QTest::newRow("no slash, quoted") << R"("web" %u)"
                                      << "web";
    // One leading space is skipped before the path starts.
    QTest::newRow("one leading space") << " /usr/bin/web %u"
                                       << "/usr/bin/web";
    QTest::newRow("quote right after the name") << R"(/usr/bin/web"%u")"
                                                << "/usr/bin/web";
    // A trailing slash stays part of the path when nothing follows it.
    QTest::newRow("no space after the last slash") << "/usr/lib/web/"
                                                   << "/usr/lib/web/";
    QTest::newRow("empty") << ""
                           << "";
    // An empty line, a lone quote and only spaces all give an empty path.
    QTest::newRow("only a quote") << R"(")"
                                  << "";
    QTest::newRow("only spaces") << "   "
                                 << "";
    // The limit counts the path alone: "/" plus 259 characters makes 260 and is returned, while
    // the next row's 261 gives an empty string, not a shortened path.
    QTest::newRow("260 characters fit") << "/" + QString(259, QLatin1Char('w')) + " %u"
                                        << "/" + QString(259, QLatin1Char('w'));
    QTest::newRow("over 260 characters give nothing")
        << "/" + QString(260, QLatin1Char('w')) + " %u"
        << "";
    // With no space at all the whole 100000-character line is the path, so the same limit empties
    // the result.
    QTest::newRow("very long line without spaces") << QString(100000, QLatin1Char('/')) << "";
}

void TestBrowserPath::pathFromCommand() {
    QFETCH(QString, command);
    QFETCH(QString, path);
    QCOMPARE(QString::fromStdString(BrowserPathFromCommand(command.toStdString())), path);
}

// The user list names other.desktop twice, but the http entry under Default Applications decides:
// missing.desktop does not exist, so web.desktop is used, and only the Exec of its [Desktop Entry]
// group counts, not its action's.
void TestBrowserPath::registeredCommand() {
    write(QStringLiteral("config/mimeapps.list"),
          "[Added Associations]\nx-scheme-handler/http=other.desktop;\n"
          "[Default Applications]\ntext/html=other.desktop\n"
          "x-scheme-handler/http=missing.desktop;web.desktop;\n");
    write(QStringLiteral("data/applications/web.desktop"),
          "[Desktop Entry]\nName=Web\nExec=\"/opt/Web Browser/web\" %u\n"
          "[Desktop Action new]\nExec=/usr/bin/other %u\n");
    write(QStringLiteral("data/applications/other.desktop"),
          "[Desktop Entry]\nExec=/usr/bin/other %u\n");
    // The raw command keeps its quotes and the %u placeholder.
    QCOMPARE(platform::registeredBrowserCommand(), std::string("\"/opt/Web Browser/web\" %u"));
    // GetBrowserPath drops the options but keeps the quotes; UnquotedPath then removes them.
    QCOMPARE(GetBrowserPath(), std::string("\"/opt/Web Browser/web\""));
    QCOMPARE(UnquotedPath(GetBrowserPath()), std::string("/opt/Web Browser/web"));
}

void TestBrowserPath::userListComesBeforeSystemList() {
    write(QStringLiteral("sysconfig/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/http=system.desktop\n");
    write(QStringLiteral("sysdata/applications/system.desktop"),
          "[Desktop Entry]\nExec=/usr/bin/system-web %u\n");
    QCOMPARE(GetBrowserPath(), std::string("/usr/bin/system-web"));

    // A list in the user data applications directory ranks below the system configuration list;
    // the result changes only once the user configuration list names user.desktop.
    write(QStringLiteral("data/applications/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/http=user.desktop\n");
    write(QStringLiteral("data/applications/user.desktop"),
          "[Desktop Entry]\nExec=/home/user/web %u\n");
    QCOMPARE(GetBrowserPath(), std::string("/usr/bin/system-web")); // config lists rank first
    write(QStringLiteral("config/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/http=user.desktop\n");
    // user.desktop is found in the user data directory although the list naming it sits in the
    // configuration directory.
    QCOMPARE(GetBrowserPath(), std::string("/home/user/web"));
}

// Only the https scheme has a handler, and it is not used for http, so the path is empty.
void TestBrowserPath::nothingRegistered() {
    write(QStringLiteral("config/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/https=web.desktop\n");
    write(QStringLiteral("data/applications/web.desktop"), "[Desktop Entry]\nExec=/usr/bin/web\n");
    QCOMPARE(GetBrowserPath(), std::string());
}

// The FIFOs take the places looked at first, the user list and the first entry the system list
// names; the result shows both are passed over for the system list and web.desktop.
void TestBrowserPath::fifoInPlaceOfAFileIsSkipped() {
    // Nobody writes to these: opening them for reading would wait for ever.
    QVERIFY(
        ::mkfifo(
            QFile::encodeName(m_dir->filePath(QStringLiteral("config/mimeapps.list"))).constData(),
            0600) == 0);
    write(QStringLiteral("sysconfig/mimeapps.list"),
          "[Default Applications]\nx-scheme-handler/http=fifo.desktop;web.desktop\n");
    QVERIFY(::mkfifo(QFile::encodeName(
                         m_dir->filePath(QStringLiteral("data/applications/fifo.desktop"))),
                     0600) == 0);
    write(QStringLiteral("data/applications/web.desktop"),
          "[Desktop Entry]\nExec=/usr/bin/web %u\n");
    QCOMPARE(GetBrowserPath(), std::string("/usr/bin/web"));
}

QTEST_GUILESS_MAIN(TestBrowserPath)
#include "tst_browser_path.moc"
