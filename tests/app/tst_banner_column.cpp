// The banner column of the main window: the first picture, the rotation
// through the banner list, the click on the picture and the cursor over it.
#include "app/banner_column.h"
#include "app/main_dialog.h"
#include "media/banner_list.h"
#include "media/link_ctrl.h"
#include "media/pic_static.h"
#include "platform/control_id.h"
#include "res/main_dialog_template.h"

#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include "tests/media/opened_urls.h"
#include "tests/support/logged_messages.h"
#include "tests/support/recording_browser.h"

#include <QAccessible>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <sys/stat.h>
#include <time.h>

namespace {

// A one-colour JPEG picture.
Bytes plainPicture(uint8_t red, uint8_t green, uint8_t blue) {
    Bytes samples;
    for (int i = 0; i < 8 * 8; ++i)
        samples.insert(samples.end(), {red, green, blue});
    return EncodeJpeg(8, 8, 3, samples);
}

// The processor time this thread has used, in milliseconds.
qint64 threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

class TestBannerColumn : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstPictureAndAddress();
    void rotatesInFileOrderWithOwnTimes();
    void oneBannerIsShownAfter3000MsAndStays();
    void missingAndBrokenPictures();
    void noListNoRotation();
    void eachWindowHasItsOwnList();
    void unreadableListIsLoggedWhenAskedFor_data();
    void unreadableListIsLoggedWhenAskedFor();
    void clickOpensTheAddressShown();
    void clickOpensOnlyWebAddresses();
    void clickStartsTheRegisteredBrowserAsLinksDo();
    void handCursorOverThePicture();
    void toolTipNamesTheBannerShown();
    void showingToolTipFollowsTheBanner();
    void doubleClickOpensOnce();
    void noControlKeepsTheHandCursor();
    void hostileListsKeepTheWindowResponsive_data();
    void hostileListsKeepTheWindowResponsive();
    void descriptionIsAFileAddress();
    void linksAreLinksToScreenReaders_data();
    void linksAreLinksToScreenReaders();
    void bannerIsALinkThatFollowsTheRotation();

private:
    void writeList(const QByteArray& text);
    CRERIvodizozid::Paths paths(const QString& programDir) const;
    void start(const QString& programDir = {});
    QString toolTipOver(const QPoint& pos);
    QUrl shownUrl() const { return QUrl(m_picture->m_strURL); }
    const BannerColumn* column() const { return m_window->findChild<BannerColumn*>(); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CRERIvodizozid> m_window;
    // The program directory holds the banners only: each window names the
    // missing record-store library once, in a box that this answers.
    QTimer m_boxAnswerer;
    CPicStatic* m_picture = nullptr;
    OpenedUrls m_opened;
    std::unique_ptr<QTemporaryDir> m_xdg;
    std::unique_ptr<RecordingBrowser> m_browser;
};

void TestBannerColumn::init() {
    m_boxAnswerer.disconnect();
    connect(&m_boxAnswerer, &QTimer::timeout, this, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    m_boxAnswerer.start(10);
    // No browser registered: links fall back to the desktop's opener, which
    // the test stands in for.
    m_xdg = std::make_unique<QTemporaryDir>();
    m_browser = std::make_unique<RecordingBrowser>(m_xdg->path());
    m_opened.urls.clear();
    for (const char* scheme : {"https", "http", "file", "ftp"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &m_opened, "open");
    m_dir = std::make_unique<QTemporaryDir>();
    WriteTestFile(*m_dir, "berechnung1.dat", plainPicture(250, 250, 250));
    WriteTestFile(*m_dir, "rot.jpg", plainPicture(255, 0, 0));
    WriteTestFile(*m_dir, "gruen.jpg", plainPicture(0, 255, 0));
    WriteTestFile(*m_dir, "blau.jpg", plainPicture(0, 0, 255));
}

void TestBannerColumn::cleanup() {
    m_boxAnswerer.stop();
    m_window.reset();
    for (const char* scheme : {"https", "http", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    QLoggingCategory::setFilterRules(QString());
    m_dir.reset();
}

void TestBannerColumn::writeList(const QByteArray& text) {
    WriteTestFile(*m_dir, "banner1.txt", Bytes(text.begin(), text.end()));
}

CRERIvodizozid::Paths TestBannerColumn::paths(const QString& programDir) const {
    const QString dir = programDir.isEmpty() ? m_dir->path() : programDir;
    return {QFile::encodeName(dir + QLatin1Char('/')).toStdString(),
            m_dir->filePath(QStringLiteral("norvalo.INI")).toStdString()};
}

void TestBannerColumn::start(const QString& programDir) {
    m_window = std::make_unique<CRERIvodizozid>(nullptr, paths(programDir));
    m_picture = qobject_cast<CPicStatic*>(platform::findControl(m_window.get(), IDC_BANNER));
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestBannerColumn::firstPictureAndAddress() {
    start();
    QVERIFY(m_picture->m_pBitmap);
    const QImage shown = m_picture->grab().toImage();
    QVERIFY(qRed(shown.pixel(40, 300)) > 240 && qBlue(shown.pixel(40, 300)) > 240);
    QCOMPARE(shownUrl().host(), QStringLiteral("www.bundesfinanzministerium.de"));
}

void TestBannerColumn::rotatesInFileOrderWithOwnTimes() {
    writeList("Eins; rot.jpg ;https://eins.example/;300;x;Erster;\r\n"
              "kurz;gruen.jpg;https://kurz.example/;100;x;nur sechs Felder\r\n"
              "Zwei;gruen.jpg;https://zwei.example/;900;x;Zweiter;\r\n"
              "Drei;blau.jpg;https://drei.example/;400;x;Dritter;\r\n");
    // The clock starts before the window: the first interval starts while the
    // window is made, and showing it may take a while on a busy machine.
    QElapsedTimer clock;
    clock.start();
    start();
    QCOMPARE(column()->banners().size(), size_t(3));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/")), 5000);
    QVERIFY2(clock.elapsed() >= 2800, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(qRed(m_picture->grab().toImage().pixel(40, 300)) > 200, true);

    const struct {
        const char* url;
        int afterMs;
    } steps[] = {{"https://zwei.example/", 300},
                 {"https://drei.example/", 900},
                 {"https://eins.example/", 400},
                 {"https://zwei.example/", 300}};
    for (const auto& step : steps) {
        clock.restart();
        QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QString::fromLatin1(step.url)), 3000);
        QVERIFY2(clock.elapsed() >= step.afterMs * 9 / 10 - 60,
                 qPrintable(QStringLiteral("%1 after %2 ms").arg(step.url).arg(clock.elapsed())));
    }
}

void TestBannerColumn::oneBannerIsShownAfter3000MsAndStays() {
    writeList("Eins;rot.jpg;https://eins.example/;50;x;Erster;\n");
    start();
    QTest::qWait(2500);
    QCOMPARE(shownUrl().host(), QStringLiteral("www.bundesfinanzministerium.de"));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/")), 2000);
    QTest::qWait(300);
    QCOMPARE(column()->bannerIndex(), 0); // no further step
    QCOMPARE(shownUrl(), QUrl(QStringLiteral("https://eins.example/")));
}

void TestBannerColumn::missingAndBrokenPictures() {
    WriteTestFile(*m_dir, "kaputt.jpg", Bytes{'n', 'o', 'j', 'p', 'g'});
    writeList("Fehlt;fehlt.jpg;https://fehlt.example/;0;x;Fehlt;\n"
              "Kaputt;kaputt.jpg;https://kaputt.example/;60000;x;Kaputt;\n");
    start();
    // The missing picture changes nothing; the broken one takes the picture
    // away but brings its address.
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://kaputt.example/")), 5000);
    QVERIFY(!m_picture->m_pBitmap);
    QCOMPARE(column()->bannerIndex(), 2);
}

void TestBannerColumn::noListNoRotation() {
    start();
    QVERIFY(column()->banners().empty());
    QTest::qWait(100);
    QCOMPARE(shownUrl().host(), QStringLiteral("www.bundesfinanzministerium.de"));
}

void TestBannerColumn::eachWindowHasItsOwnList() {
    writeList("Eins;rot.jpg;https://eins.example/;300;x;Erster;\n"
              "Zwei;gruen.jpg;https://zwei.example/;300;x;Zweiter;\n");
    start();
    CRERIvodizozid second(nullptr, paths({}));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    const BannerColumn* secondColumn = second.findChild<BannerColumn*>();
    QVERIFY(secondColumn && secondColumn != column());
    QCOMPARE(secondColumn->banners().size(), size_t(2));
    QCOMPARE(column()->banners().size(), size_t(2));
    // Each window steps through the list on its own.
    QTRY_COMPARE_WITH_TIMEOUT(column()->bannerIndex(), 1, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(secondColumn->bannerIndex(), 1, 5000);
}

void TestBannerColumn::unreadableListIsLoggedWhenAskedFor_data() {
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("logged");
    QTest::newRow("no rules: silent") << QString() << false;
    QTest::newRow("norvalo.* on") << "norvalo.*=true" << true;
    QTest::newRow("only the banner on") << "norvalo.banner.info=true" << true;
}

void TestBannerColumn::unreadableListIsLoggedWhenAskedFor() {
    QFETCH(QString, rules);
    QFETCH(bool, logged);
    const QString list = m_dir->filePath(QStringLiteral("banner1.txt"));
    QVERIFY(::mkfifo(QFile::encodeName(list).constData(), 0600) == 0);
    QLoggingCategory::setFilterRules(rules);
    QStringList messages;
    {
        const LoggedMessages log("norvalo.banner");
        start();
        messages = log.messages();
    }
    QVERIFY(column()->banners().empty());
    QCOMPARE(messages.filter(QStringLiteral("banner list not read")).size(), logged ? 1 : 0);
    if (logged)
        QVERIFY2(messages.filter(QStringLiteral("banner list")).front().endsWith(list),
                 qPrintable(messages.join(QLatin1Char('\n'))));
    else
        QCOMPARE(messages, QStringList());
}

void TestBannerColumn::clickOpensTheAddressShown() {
    writeList("Eins;rot.jpg;https://eins.example/seite;300;x;Erster;\n");
    start();
    const QRect picture = m_picture->geometry();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, picture.center());
    QCOMPARE(m_opened.urls.size(), 1);
    QCOMPARE(m_opened.urls.back().host(), QStringLiteral("www.bundesfinanzministerium.de"));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/seite")), 5000);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, picture.topLeft());
    QCOMPARE(m_opened.urls.back(), QUrl(QStringLiteral("https://eins.example/seite")));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, picture.topRight() + QPoint(1, 0));
    QTest::mouseClick(m_window.get(), Qt::RightButton, {}, picture.center());
    QCOMPARE(m_opened.urls.size(), 2);
}

void TestBannerColumn::clickOpensOnlyWebAddresses() {
    writeList("Datei;rot.jpg;file:///etc/passwd;60000;x;Datei;\n"
              "Ftp;rot.jpg;ftp://ftp.example/;60000;x;Ftp;\n");
    start();
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("file:///etc/passwd")), 5000);
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, m_picture->geometry().center());
    QVERIFY(m_opened.urls.isEmpty());
}

void TestBannerColumn::clickStartsTheRegisteredBrowserAsLinksDo() {
    const QString script = m_browser->writeScript();
    QVERIFY(!script.isEmpty());
    m_browser->registerExec("\"" + script.toUtf8() + "\" --new-tab %u");
    start();
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, m_picture->geometry().center());
    QTRY_COMPARE(m_browser->recordedArguments(),
                 "[--new-tab][" + m_picture->m_strURL.toUtf8() + "]");
    QVERIFY(m_opened.urls.isEmpty());
}

void TestBannerColumn::handCursorOverThePicture() {
    start();
    QTest::mouseMove(m_window.get(), m_picture->geometry().center());
    QCOMPARE(m_window->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(column()->lastMouse(), m_picture->geometry().center());
    QTest::mouseMove(m_window.get(), m_picture->geometry().topRight() + QPoint(5, 0));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

QString TestBannerColumn::toolTipOver(const QPoint& pos) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, pos, m_window->mapToGlobal(pos));
    QCoreApplication::sendEvent(m_window.get(), &help);
    return QToolTip::text();
}

void TestBannerColumn::toolTipNamesTheBannerShown() {
    writeList("Eins;rot.jpg;https://eins.example/;60000;x;Erster Banner;\n");
    start();
    const QPoint centre = m_picture->geometry().center();
    QCOMPARE(toolTipOver(centre), QStringLiteral("Bundesministerium der Finanzen: AfA-Tabellen"));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/")), 5000);
    QCOMPARE(toolTipOver(centre), QStringLiteral("Erster Banner"));
    // Beside the picture the window has no tooltip to show.
    const QPoint beside = m_picture->geometry().topRight() + QPoint(5, 0);
    QHelpEvent help(QEvent::ToolTip, beside, m_window->mapToGlobal(beside));
    QCoreApplication::sendEvent(m_window.get(), &help);
    QVERIFY(!help.isAccepted());
    QToolTip::hideText();
}

void TestBannerColumn::showingToolTipFollowsTheBanner() {
    writeList("Eins;rot.jpg;https://eins.example/;300;x;Erster Banner;\n"
              "Zwei;gruen.jpg;https://zwei.example/;300;x;Zweiter Banner;\n");
    start();
    const QPoint centre = m_picture->geometry().center();
    QTest::mouseMove(m_window.get(), centre);
    QCOMPARE(toolTipOver(centre), QStringLiteral("Bundesministerium der Finanzen: AfA-Tabellen"));
    QVERIFY(QToolTip::isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/")), 5000);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Erster Banner"));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://zwei.example/")), 2000);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("Zweiter Banner"));
    QToolTip::hideText();
}

void TestBannerColumn::doubleClickOpensOnce() {
    start();
    const QPoint centre = m_picture->geometry().center();
    // Through the window, as the window system delivers it: press, release,
    // press, double click, release.
    QWindow* window = m_window->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, centre);
    QCOMPARE(m_opened.urls.size(), 1);
    QCOMPARE(m_opened.urls.back().host(), QStringLiteral("www.bundesfinanzministerium.de"));
}

void TestBannerColumn::noControlKeepsTheHandCursor() {
    start();
    const QPoint banner = m_picture->geometry().center();
    int controls = 0;
    for (QWidget* control : m_window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QPoint target = control->geometry().center();
        QWidget* under = m_window->childAt(target);
        if (!control->isVisible() || control == m_picture || !under ||
            under->cursor().shape() == Qt::PointingHandCursor) // the links' own hand
            continue;
        const Qt::CursorShape own = under->cursor().shape();
        // Straight from the banner onto the control, crossing no background,
        // as the window system reports the pointer.
        QTest::mouseMove(m_window->windowHandle(), banner + QPoint(1, 1));
        QTest::mouseMove(m_window->windowHandle(), banner);
        QCOMPARE(m_window->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseMove(m_window->windowHandle(), target);
        QVERIFY2(under->cursor().shape() == own,
                 qPrintable(QString::fromLatin1(under->metaObject()->className()) + " at " +
                            QString::number(target.x()) + "," + QString::number(target.y())));
        ++controls;
    }
    QVERIFY(controls > 10); // the tree, the lists, the fields and the buttons
}

void TestBannerColumn::hostileListsKeepTheWindowResponsive_data() {
    QTest::addColumn<QString>("hostile");    // what the first banner's picture is
    QTest::addColumn<QByteArray>("toolTip"); // field 5 of that banner
    QTest::addColumn<bool>("shown");         // its address and tooltip are taken
    QTest::addColumn<QString>("shownToolTip");
    QTest::newRow("a picture that is a FIFO") << "fifo" << QByteArray("Fifo") << false << "";
    QTest::newRow("a JPEG that claims 26000 x 26000")
        << "bomb" << QByteArray("Bombe") << true << "Bombe";
    QTest::newRow("a 1 MB tooltip") << "plain" << QByteArray(1 << 20, 'x') << true
                                    << QString(int(kMaxBannerToolTip), QLatin1Char('x'));
    QTest::newRow("a list in Latin-1") << "plain"
                                       << QByteArray("Gr\xfc\xdf"
                                                     "e aus M\xfc"
                                                     "nchen")
                                       << true << QString::fromUtf8("Grüße aus München");
    QTest::newRow("the list itself is a FIFO") << "list" << QByteArray() << false << "";
}

void TestBannerColumn::hostileListsKeepTheWindowResponsive() {
    QFETCH(QString, hostile);
    QFETCH(QByteArray, toolTip);
    QFETCH(bool, shown);
    QFETCH(QString, shownToolTip);
    const std::string picture = m_dir->filePath(QStringLiteral("hostile.jpg")).toStdString();
    if (hostile == "fifo") {
        QVERIFY(::mkfifo(picture.c_str(), 0600) == 0);
    } else {
        Bytes jpeg = plainPicture(0, 0, 255);
        if (hostile == "bomb")
            PatchJpegSize(jpeg, 26000, 26000);
        WriteTestFile(*m_dir, "hostile.jpg", jpeg);
    }
    if (hostile == "list") {
        const QString list = m_dir->filePath(QStringLiteral("banner1.txt"));
        QVERIFY(::mkfifo(QFile::encodeName(list).constData(), 0600) == 0);
    } else {
        writeList("Feindlich;hostile.jpg;https://feindlich.example/;50;x;" + toolTip + ";\n" +
                  "Rot;rot.jpg;https://rot.example/;50;x;Rot;\n");
    }

    start();
    QElapsedTimer clock;
    clock.start();
    // The longest time between two ticks of a 10 ms timer, on the clock and
    // in the time this thread worked: the machine may be busy with others,
    // so the clock gets room for that; the work the window did may not.
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 lastWork = threadCpuMs();
    qint64 longestWork = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
        longestWork = std::max(longestWork, threadCpuMs() - lastWork);
        lastWork = threadCpuMs();
    });
    ticker.start(10);
    // Over the first step at 3000 ms and a few rounds after it, with the
    // tooltip asked for after every step.
    QSet<QString> hostsShown;
    QString hostileToolTip;
    QUrl last = shownUrl();
    const QPoint centre = m_picture->geometry().center();
    while (clock.elapsed() < 3600) {
        QTest::qWait(5);
        if (shownUrl() == last)
            continue;
        last = shownUrl();
        const QString text = toolTipOver(centre);
        hostsShown << last.host();
        if (last.host() == QStringLiteral("feindlich.example")) {
            hostileToolTip = text;
            QCOMPARE(m_picture->m_pBitmap != nullptr, hostile == "plain");
        }
    }
    ticker.stop();
    QToolTip::hideText();
    QVERIFY2(longestWork < 100, qPrintable(QString::number(longestWork) + " ms of work"));
    QVERIFY2(longestGap < 1000, qPrintable(QString::number(longestGap) + " ms"));
    QCOMPARE(hostsShown.contains(QStringLiteral("feindlich.example")), shown);
    QCOMPARE(hostileToolTip, shownToolTip);
    // The rotation goes on past the hostile banner; without a list there is none.
    QCOMPARE(hostsShown.contains(QStringLiteral("rot.example")), hostile != "list");
}

void TestBannerColumn::descriptionIsAFileAddress() {
    const QString programDir = m_dir->filePath(QStringLiteral("Norvalo #2 100% fertig?"));
    QVERIFY(QDir().mkpath(programDir));
    QVERIFY(QFile::copy(m_dir->filePath(QStringLiteral("berechnung1.dat")),
                        programDir + QStringLiteral("/berechnung1.dat")));
    start(programDir);
    auto* link =
        qobject_cast<ZEVAZAvedOvur*>(platform::findControl(m_window.get(), IDC_LINK_MAKER));
    QVERIFY(link);
    const QUrl address(link->m_strURL, QUrl::StrictMode);
    QVERIFY(address.isValid());
    QCOMPARE(address.toLocalFile(), programDir + QStringLiteral("/README.md"));
    QVERIFY(link->m_strURL.contains(QStringLiteral("%23")));
    QVERIFY(link->m_strURL.contains(QStringLiteral("%25")));
    // A click hands the same address to the desktop.
    link->repaint();
    QTest::mouseClick(link, Qt::LeftButton, {}, link->m_rcLink.center());
    QCOMPARE(m_opened.urls, QList<QUrl>{address});
    // The caption with its focus box fits the control.
    QVERIFY(link->hasFocus());
    QVERIFY2(link->rect().contains(link->m_rcLink),
             qPrintable(QStringLiteral("%1 high, caption box to %2")
                            .arg(link->height())
                            .arg(link->m_rcLink.bottom())));
    // Beside the caption the group box it stands on shows, not a box of its own.
    const QPoint beside(link->width() - 1, link->height() / 2);
    QVERIFY(!link->m_rcLink.contains(beside));
    const QImage window = m_window->grab().toImage();
    const QPoint inLink = link->mapTo(m_window.get(), beside);
    QCOMPARE(QColor(window.pixel(inLink)), QColor(window.pixel(inLink + QPoint(2, 0))));
}

QTEST_MAIN(TestBannerColumn)
void TestBannerColumn::linksAreLinksToScreenReaders_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("host"); // of the address opened, empty for a file

    QTest::newRow("partner link")
        << int(IDC_LINK_PARTNER) << "AfA-Tabellen des BMF"
        << "Die amtlichen AfA-Tabellen beim Bundesministerium der Finanzen"
        << "www.bundesfinanzministerium.de";
    QTest::newRow("maker link") << int(IDC_LINK_MAKER) << "Beschreibung"
                                << "Norvalo: Beschreibung des Programms" << QString();
    QTest::newRow("banner") << int(IDC_BANNER) << "Bundesministerium der Finanzen: AfA-Tabellen"
                            << "https://www.bundesfinanzministerium.de/Web/DE/Themen/Steuern/"
                               "Steuerverwaltungu-Steuerrecht/Betriebspruefung/AfA_Tabellen/"
                               "afa_tabellen.html"
                            << "www.bundesfinanzministerium.de";
}

// Each link is a link to assistive technology: its caption as name, its
// tooltip as description, its address as value, and an action that opens it.
void TestBannerColumn::linksAreLinksToScreenReaders() {
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, host);
    start();
    QWidget* widget = platform::findControl(m_window.get(), id);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::Link);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    const QUrl address(iface->text(QAccessible::Value));
    QVERIFY(address.isValid());
    QVERIFY(iface->state().focusable);
    QVERIFY(iface->state().linked);
    QAccessibleActionInterface* actions = iface->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QVERIFY(m_opened.urls.isEmpty());
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_opened.urls, QList<QUrl>{address});
    QCOMPARE(address.host(), host);
}

// The banner picture is reached by Tab, opened with Enter, and its name is
// the tooltip of the banner shown.
void TestBannerColumn::bannerIsALinkThatFollowsTheRotation() {
    writeList("Eins;rot.jpg;https://eins.example/;60000;x;Erster Banner;\n");
    start();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_picture);
    QCOMPARE(iface->text(QAccessible::Name),
             QStringLiteral("Bundesministerium der Finanzen: AfA-Tabellen"));
    QTRY_COMPARE_WITH_TIMEOUT(shownUrl(), QUrl(QStringLiteral("https://eins.example/")), 5000);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Erster Banner"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("https://eins.example/"));

    m_picture->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(m_picture->hasFocus());
    QTest::keyClick(m_picture, Qt::Key_Return);
    QCOMPARE(m_opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://eins.example/"))});
    QTest::keyClick(m_picture, Qt::Key_Space);
    QCOMPARE(m_opened.urls.size(), 2);
    // Other keys open nothing.
    QTest::keyClick(m_picture, Qt::Key_A);
    QCOMPARE(m_opened.urls.size(), 2);
}

#include "tst_banner_column.moc"
