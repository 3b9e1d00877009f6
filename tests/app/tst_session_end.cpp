// The program as a process: asked to end by the session (SIGTERM), it closes
// its window as "Beenden" does, keeps the settings and exits with 0, on the
// offscreen platform and natively on Wayland (a headless weston), where the
// window must also have been shown. The Wayland case runs only where weston
// and Qt's Wayland plugin are installed.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

#ifndef NORVALO_PATH
#error "NORVALO_PATH must name the norvalo executable"
#endif

namespace {

// True once the process has a handler of its own for SIGTERM.
bool catchesTerm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (SIGTERM - 1)) & 1u;
    return false;
}

bool waylandPluginInstalled() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

} // namespace

class TestSessionEnd : public QObject {
    Q_OBJECT
private slots:
    void terminateClosesTheWindowAndKeepsTheSettings_data();
    void terminateClosesTheWindowAndKeepsTheSettings();
};

void TestSessionEnd::terminateClosesTheWindowAndKeepsTheSettings_data() {
    QTest::addColumn<QString>("platform");
    QTest::newRow("offscreen") << "offscreen";
    QTest::newRow("Wayland") << "wayland";
}

void TestSessionEnd::terminateClosesTheWindowAndKeepsTheSettings() {
    QFETCH(QString, platform);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.filePath(QStringLiteral("run"));
    QVERIFY(QDir().mkpath(runtime));
    QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);

    QProcess weston;
    if (platform == QLatin1String("wayland")) {
        const QString westonPath = QStandardPaths::findExecutable(QStringLiteral("weston"));
        if (westonPath.isEmpty() || !waylandPluginInstalled())
            QSKIP("weston or Qt's Wayland plugin is not installed");
        weston.setProcessEnvironment(environment);
        weston.setProcessChannelMode(QProcess::MergedChannels);
        weston.start(westonPath,
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=norvalo-test"), QStringLiteral("--idle-time=0")});
        QVERIFY(weston.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(runtime + QStringLiteral("/norvalo-test")), 20000);
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("norvalo-test"));
        // The client's side of the protocol on its error stream: the window
        // shown is a top-level surface with the program's title and a picture.
        environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    }
    auto stopWeston = qScopeGuard([&weston] {
        if (weston.state() != QProcess::NotRunning) {
            weston.terminate();
            if (!weston.waitForFinished(10000))
                weston.kill();
        }
    });

    QProcess norvalo;
    norvalo.setProcessEnvironment(environment);
    norvalo.start(QStringLiteral(NORVALO_PATH), {});
    QVERIFY(norvalo.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        catchesTerm(norvalo.processId()) || norvalo.state() == QProcess::NotRunning, 60000);
    QCOMPARE(norvalo.state(), QProcess::Running);
    QByteArray protocol;
    if (platform == QLatin1String("wayland")) {
        QElapsedTimer waited;
        waited.start();
        while (
            waited.elapsed() < 60000 && norvalo.state() == QProcess::Running &&
            !(protocol.contains("set_title(\"Norvalo") && protocol.contains(".attach(wl_buffer"))) {
            norvalo.waitForReadyRead(500);
            protocol += norvalo.readAllStandardError();
        }
        QVERIFY2(protocol.contains("set_title(\"Norvalo"), protocol.right(2000).constData());
        QVERIFY2(protocol.contains(".attach(wl_buffer"), protocol.right(2000).constData());
    }

    ::kill(static_cast<pid_t>(norvalo.processId()), SIGTERM);
    QVERIFY(norvalo.waitForFinished(30000));
    QCOMPARE(norvalo.exitStatus(), QProcess::NormalExit);
    QCOMPARE(norvalo.exitCode(), 0);
    // The settings were written on the way out.
    QVERIFY(QFile::exists(home.filePath(QStringLiteral(".config/norvalo.INI"))));
}

QTEST_GUILESS_MAIN(TestSessionEnd)
#include "tst_session_end.moc"
