// The banner column of the main window: the first picture, the rotation
// through the banner list, the click on the picture and the cursor over it.
#include "app/banner_column.h"
#include "app/main_dialog.h"
#include "media/pic_static.h"
#include "platform/control_id.h"
#include "res/main_dialog_template.h"

#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include "opened_urls.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QTest>
#include <QToolTip>

namespace {

// A one-colour JPEG picture.
Bytes plainPicture(uint8_t red, uint8_t green, uint8_t blue) {
    Bytes samples;
    for (int i = 0; i < 8 * 8; ++i)
        samples.insert(samples.end(), {red, green, blue});
    return EncodeJpeg(8, 8, 3, samples);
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
    void clickOpensTheAddressShown();
    void clickOpensOnlyWebAddresses();
    void handCursorOverThePicture();
    void toolTipNamesTheBannerShown();

private:
    void writeList(const QByteArray& text);
    void start();
    QUrl shownUrl() const { return QUrl(m_picture->m_strURL); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<CRERIvodizozid> m_window;
    CPicStatic* m_picture = nullptr;
    OpenedUrls m_opened;
};

void TestBannerColumn::init() {
    g_astrBanners.clear();
    g_nBannerIndex = 0;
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
    m_window.reset();
    for (const char* scheme : {"https", "http", "file", "ftp"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    m_dir.reset();
}

void TestBannerColumn::writeList(const QByteArray& text) {
    WriteTestFile(*m_dir, "banner1.txt", Bytes(text.begin(), text.end()));
}

void TestBannerColumn::start() {
    m_window = std::make_unique<CRERIvodizozid>(
        nullptr,
        CRERIvodizozid::Paths{(m_dir->path() + QLatin1Char('/')).toStdString(),
                              m_dir->filePath(QStringLiteral("norvalo.INI")).toStdString()});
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
    start();
    QCOMPARE(g_astrBanners.size(), size_t(3));
    QElapsedTimer clock;
    clock.start();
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
    QCOMPARE(g_nBannerIndex, 0); // no further step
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
    QCOMPARE(g_nBannerIndex, 2);
}

void TestBannerColumn::noListNoRotation() {
    start();
    QVERIFY(g_astrBanners.empty());
    QTest::qWait(100);
    QCOMPARE(shownUrl().host(), QStringLiteral("www.bundesfinanzministerium.de"));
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

void TestBannerColumn::handCursorOverThePicture() {
    start();
    QTest::mouseMove(m_window.get(), m_picture->geometry().center());
    QCOMPARE(m_window->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(g_ptLastMouse, m_picture->geometry().center());
    QTest::mouseMove(m_window.get(), m_picture->geometry().topRight() + QPoint(5, 0));
    QCOMPARE(m_window->cursor().shape(), Qt::ArrowCursor);
}

void TestBannerColumn::toolTipNamesTheBannerShown() {
    writeList("Eins;rot.jpg;https://eins.example/;60000;x;Erster Banner;\n");
    start();
    const auto toolTipOver = [this](const QPoint& pos) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, pos, m_window->mapToGlobal(pos));
        QCoreApplication::sendEvent(m_window.get(), &help);
        return QToolTip::text();
    };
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

QTEST_MAIN(TestBannerColumn)
#include "tst_banner_column.moc"
