// Decoding JPEG files into packed-DIB blocks.
#include "media/dib.h"
#include "media/jpeg_to_dib.h"

#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// Catches what is written to the standard error stream while it lives.
class StderrCapture {
public:
    explicit StderrCapture(const std::string& path) {
        std::fflush(stderr);
        m_saved = dup(STDERR_FILENO);
        std::FILE* file = std::fopen(path.c_str(), "w");
        dup2(fileno(file), STDERR_FILENO);
        std::fclose(file);
        m_path = path;
    }
    ~StderrCapture() { restore(); }
    QByteArray text() {
        restore();
        QFile file(QString::fromStdString(m_path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    void restore() {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    int m_saved = -1;
    std::string m_path;
};

int At(const BYTE* block, int offset) {
    return block[offset];
}

bool Near(int value, int expected) {
    return std::abs(value - expected) <= 2;
}

} // namespace

class TestJpegToDib : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::string write(const char* name, const Bytes& bytes) {
        return WriteTestFile(m_dir, name, bytes);
    }

private slots:
    void greyscaleThreeByTwo();
    void colourOneByOne();
    void colourRowsWithoutPadding();
    void colourRowsInPlaceBottomUp();
    void failures_data();
    void failures();
    void missingFileMessage();
    void bitmapObjectTakesTheBlock();
};

void TestJpegToDib::greyscaleThreeByTwo() {
    const Bytes samples{40, 40, 40, 200, 200, 200};
    const HGLOBAL block = JpegFileToDIB(write("grey.jpg", EncodeJpeg(3, 2, 1, samples)).c_str());
    QVERIFY(block);
    QCOMPARE(platform::GlobalSize(block), std::size_t{40 + 1024 + 8});
    const auto* bytes = static_cast<const BYTE*>(platform::GlobalLock(block));
    BITMAPINFOHEADER info;
    std::memcpy(&info, bytes, sizeof info);
    QCOMPARE(info.biSize, 40u);
    QCOMPARE(info.biWidth, 3);
    QCOMPARE(info.biHeight, 2);
    QCOMPARE(info.biBitCount, WORD{8});
    QCOMPARE(info.biSizeImage, 8u);
    QCOMPARE(info.biXPelsPerMeter, 2953);
    QCOMPARE(info.biClrUsed, 256u);
    for (int i : {0, 1, 128, 255}) {
        QCOMPARE(At(bytes, 40 + 4 * i), i);
        QCOMPARE(At(bytes, 40 + 4 * i + 2), i);
        QCOMPARE(At(bytes, 40 + 4 * i + 3), 0);
    }
    // Bottom-up: the top image row is the second row of the block.
    QVERIFY(Near(At(bytes, 1064 + 4), 40));
    QVERIFY(Near(At(bytes, 1064), 200));
    QCOMPARE(At(bytes, 1064 + 3), 0); // row padding
    platform::GlobalUnlock(block);
    platform::GlobalFree(block);
}

void TestJpegToDib::colourOneByOne() {
    const HGLOBAL block =
        JpegFileToDIB(write("red.jpg", EncodeJpeg(1, 1, 3, {220, 120, 30})).c_str());
    QVERIFY(block);
    QCOMPARE(platform::GlobalSize(block), std::size_t{44});
    const auto* bytes = static_cast<const BYTE*>(platform::GlobalLock(block));
    QCOMPARE(At(bytes, 14), 24);
    QVERIFY(Near(At(bytes, 40), 30));  // blue
    QVERIFY(Near(At(bytes, 41), 120)); // green
    QVERIFY(Near(At(bytes, 42), 220)); // red
    QCOMPARE(At(bytes, 43), 0);
    platform::GlobalFree(block);
}

void TestJpegToDib::colourRowsWithoutPadding() {
    Bytes samples;
    for (int i = 0; i < 8; ++i)
        samples.insert(samples.end(), {250, 250, 250});
    const HGLOBAL block = JpegFileToDIB(write("white.jpg", EncodeJpeg(4, 2, 3, samples)).c_str());
    QVERIFY(block);
    QCOMPARE(platform::GlobalSize(block), std::size_t{40 + 24});
    const auto* bytes = static_cast<const BYTE*>(platform::GlobalLock(block));
    for (int i = 40; i < 64; ++i)
        QVERIFY2(Near(At(bytes, i), 250), qPrintable(QString::number(i)));
    platform::GlobalFree(block);
}

void TestJpegToDib::colourRowsInPlaceBottomUp() {
    // 5 pixels a row leave 1 byte of padding; 17 rows span two groups of
    // rows the library decodes together. Each row's colour runs from dark
    // red at the top to light blue at the bottom.
    const int width = 5;
    const int height = 17;
    Bytes samples;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            samples.insert(samples.end(), {uint8_t(200 - 10 * y), 60, uint8_t(20 + 10 * y)});
    const HGLOBAL block =
        JpegFileToDIB(write("rows.jpg", EncodeJpeg(width, height, 3, samples)).c_str());
    QVERIFY(block);
    const int stride = 16;
    QCOMPARE(platform::GlobalSize(block), std::size_t(40 + stride * height));
    const auto* bytes = static_cast<const BYTE*>(platform::GlobalLock(block));
    for (int y = 0; y < height; ++y) {
        const BYTE* row = bytes + 40 + stride * (height - 1 - y);
        // Colour is stored at half resolution, so neighbouring rows blur.
        const auto close = [](int value, int expected) {
            return std::abs(value - expected) <= 16;
        };
        for (int x : {0, width - 1}) {
            QVERIFY2(close(row[3 * x], 20 + 10 * y), qPrintable(QString::number(y))); // blue
            QVERIFY2(close(row[3 * x + 1], 60), qPrintable(QString::number(y)));
            QVERIFY2(close(row[3 * x + 2], 200 - 10 * y), qPrintable(QString::number(y))); // red
        }
        QCOMPARE(At(row, 3 * width), 0); // padding
    }
    platform::GlobalFree(block);
}

void TestJpegToDib::failures_data() {
    QTest::addColumn<Bytes>("file");
    QTest::addColumn<bool>("libraryMessage");

    QTest::newRow("text file named like a banner")
        << Bytes{'h', 't', 't', 'p', ':', '/', '/', '\n'} << true;
    QTest::newRow("CMYK") << EncodeJpeg(2, 2, 4, Bytes(16, 100)) << false;
    Bytes cut = EncodeJpeg(16, 16, 3, Bytes(16 * 16 * 3, 90));
    cut.resize(20);
    QTest::newRow("cut inside the headers") << cut << true;
    Bytes huge = EncodeJpeg(8, 8, 3, Bytes(8 * 8 * 3, 90));
    PatchJpegSize(huge, 65000, 65000);
    QTest::newRow("block beyond 32 bits") << huge << false;
}

void TestJpegToDib::failures() {
    QFETCH(Bytes, file);
    QFETCH(bool, libraryMessage);
    const std::string path = write("berechnung1.dat", file);
    StderrCapture capture(m_dir.filePath("stderr.txt").toStdString());
    QVERIFY(!JpegFileToDIB(path.c_str()));
    QCOMPARE(!capture.text().isEmpty(), libraryMessage);
}

void TestJpegToDib::missingFileMessage() {
    const std::string path = m_dir.filePath("nothing.jpg").toStdString();
    StderrCapture capture(m_dir.filePath("stderr.txt").toStdString());
    QVERIFY(!JpegFileToDIB(path.c_str()));
    QCOMPARE(capture.text(), QByteArray("can't open ") + path.c_str() + "\n");
}

void TestJpegToDib::bitmapObjectTakesTheBlock() {
    _TDIB dib(JpegFileToDIB(write("grey.jpg", EncodeJpeg(5, 3, 1, Bytes(15, 77))).c_str()));
    QCOMPARE(dib.m_nWidth, 5);
    QCOMPARE(dib.m_nHeight, 3);
    QCOMPARE(dib.m_nColors, 256);
    QCOMPARE(dib.RowStride(), 8);
    QVERIFY(Near(dib.m_pBits[0], 77));
}

QTEST_GUILESS_MAIN(TestJpegToDib)
#include "tst_jpeg_to_dib.moc"
