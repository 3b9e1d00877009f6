// The picture static in the main window: control 1042 shows a banner picture
// handed to it over its whole client area.
#include "app/main_dialog.h"
#include "media/dib.h"
#include "media/jpeg_to_dib.h"
#include "media/pic_static.h"
#include "platform/control_id.h"
#include "platform/dialog_template.h"
#include "res/main_dialog_template.h"

#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include <QTest>

class TestMainWindowPicture : public QObject {
    Q_OBJECT
private slots:
    void bannerStaticShowsAPicture();
};

void TestMainWindowPicture::bannerStaticShowsAPicture() {
    QTemporaryDir dir;
    // A build tree's program directory, so that the window looks for its
    // tables there and not in the user's directories.
    WriteTestFile(dir, ".norvalo-build-tree", {});
    // No record-store library and no tables: the window still has its controls.
    CRERIvodizozid window(nullptr, {(dir.path() + QLatin1Char('/')).toStdString(),
                                    dir.filePath(QStringLiteral("norvalo.INI")).toStdString()});
    auto* picture = qobject_cast<CPicStatic*>(platform::findControl(&window, 1042));
    QVERIFY(picture);
    // The picture's 79 x 550 pixels inside its edge, or in proportion less
    // where the window, made small for a small screen, has less room.
    const int room = window.height() - picture->y();
    const int height = std::min(550, room - 4);
    QCOMPARE(picture->contentsRect(), QRect(2, 2, 79 * height / 550, height));
    QVERIFY(window.rect().contains(picture->geometry()));
    QCOMPARE(picture->text(), QStringLiteral("Static"));
    const auto base = platform::dialogBaseUnits(window.font());
    QCOMPARE(picture->pos(), platform::dialogUnitsToPixels(QRect(7, 2, 60, 334), base).topLeft());

    Bytes samples;
    for (int i = 0; i < 16 * 16; ++i)
        samples.insert(samples.end(), {30, 60, 220});
    const std::string path = WriteTestFile(dir, "banner.jpg", EncodeJpeg(16, 16, 3, samples));
    picture->SetBitmap(new _TDIB(JpegFileToDIB(path.c_str())));
    const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect inside = picture->contentsRect();
    for (const QPoint p : {inside.topLeft(), inside.bottomRight(), inside.center()}) {
        const QRgb pixel = shown.pixel(p);
        QVERIFY2(std::abs(qRed(pixel) - 30) <= 2 && std::abs(qBlue(pixel) - 220) <= 2,
                 qPrintable(QString::number(pixel, 16)));
    }
}

QTEST_MAIN(TestMainWindowPicture)
#include "tst_main_window_picture.moc"
