// The program started without a usable display, as a process.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#ifndef NORVALO_PATH
#error "NORVALO_PATH must name the norvalo executable"
#endif

class TestNoDisplay : public QObject {
    Q_OBJECT
private slots:
    void saysSoAndExitsWithOne_data();
    void saysSoAndExitsWithOne();
};

void TestNoDisplay::saysSoAndExitsWithOne_data() {
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");
    QTest::addColumn<QString>("named"); // what the message says of the displays
    QTest::newRow("no display named")
        << QString() << QString() << "DISPLAY und WAYLAND_DISPLAY sind leer";
    QTest::newRow("a display that is not there")
        << QStringLiteral(":97") << QString() << "DISPLAY=:97 ist nicht erreichbar";
    QTest::newRow("a Wayland display that is not there")
        << QString() << QStringLiteral("wayland-97")
        << "WAYLAND_DISPLAY=wayland-97 ist nicht erreichbar";
}

void TestNoDisplay::saysSoAndExitsWithOne() {
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(QString, named);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!wayland.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path());

    QProcess norvalo;
    norvalo.setProcessEnvironment(environment);
    norvalo.start(QStringLiteral(NORVALO_PATH), {});
    QVERIFY(norvalo.waitForFinished(30000));
    const QString error = QString::fromUtf8(norvalo.readAllStandardError());
    QCOMPARE(norvalo.exitStatus(), QProcess::NormalExit); // no abort
    QCOMPARE(norvalo.exitCode(), 1);
    QVERIFY2(error.contains(QStringLiteral("Keine grafische Anzeige gefunden (") + named + ")"),
             qPrintable(error));
    QVERIFY2(!error.contains(QStringLiteral("einstall")), qPrintable(error));
    QCOMPARE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
}

QTEST_GUILESS_MAIN(TestNoDisplay)
#include "tst_no_display.moc"
