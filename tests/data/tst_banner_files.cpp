// The shipped banner pictures, as the build draws them: the column's size,
// and every text inside its frame.
#include <QColor>
#include <QImage>
#include <QTest>

class TestBannerFiles : public QObject {
    Q_OBJECT
private slots:
    void columnSize_data();
    void columnSize();
    void textsStayInsideTheFrame_data();
    void textsStayInsideTheFrame();
};

namespace {

QImage shipped(const char* name) {
    return QImage(QStringLiteral(NORVALO_PROGRAM_DIR "/") + QString::fromLatin1(name), "JPEG");
}

void addFramedBanners() {
    QTest::addColumn<QByteArray>("name");
    for (const char* name : {"banner-afa-tabellen.jpg", "banner-estg-7.jpg", "banner-elster.jpg"})
        QTest::newRow(name) << QByteArray(name);
}

// Colours that JPEG compression leaves within a few steps of each other;
// text drawn there differs by hundreds.
bool near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
               std::abs(qBlue(a) - qBlue(b)) <
           100;
}

} // namespace

void TestBannerFiles::columnSize_data() {
    addFramedBanners();
    QTest::newRow("the first picture") << QByteArray("berechnung1.dat");
}

void TestBannerFiles::columnSize() {
    QFETCH(QByteArray, name);
    const QImage picture = shipped(name.constData());
    QCOMPARE(picture.size(), QSize(79, 550));
}

void TestBannerFiles::textsStayInsideTheFrame_data() {
    addFramedBanners();
}

void TestBannerFiles::textsStayInsideTheFrame() {
    QFETCH(QByteArray, name);
    const QImage picture = shipped(name.constData()).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!picture.isNull());
    // The frame's sides are the columns 3 and 75: the column one pixel
    // inside each side holds only background, from the top to the bottom line.
    const QRgb background = picture.pixel(1, 1);
    for (int y = 5; y < picture.height() - 5; ++y)
        for (int x : {5, picture.width() - 6})
            QVERIFY2(near(picture.pixel(x, y), background),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
}

QTEST_APPLESS_MAIN(TestBannerFiles)
#include "tst_banner_files.moc"
