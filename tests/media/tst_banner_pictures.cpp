// Banner pictures as the column reads them: only regular files, no picture
// larger than the column could ever show, and each one decoded once.
#include "media/banner_pictures.h"
#include "media/dib.h"
#include "platform/global_memory.h"

#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include <QTest>

#include <sys/stat.h>

namespace {

Bytes plainPicture(int width, int height, uint8_t red) {
    Bytes samples;
    for (int i = 0; i < width * height; ++i)
        samples.insert(samples.end(), {red, 0, 0});
    return EncodeJpeg(width, height, 3, samples);
}

// Width and red value of the first pixel of a block; the block is freed.
std::pair<int, int> widthAndRed(HGLOBAL hDIB) {
    const _TDIB picture(hDIB);
    return {picture.m_nWidth, picture.m_pBits ? picture.m_pBits[2] : -1};
}

} // namespace

class TestBannerPictures : public QObject {
    Q_OBJECT
private slots:
    void whatIsRead_data();
    void whatIsRead();
    void decodedOnceAndKept();

private:
    QTemporaryDir m_dir;
};

void TestBannerPictures::whatIsRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("regularFile");
    QTest::addColumn<int>("width"); // 0: no picture
    QTest::newRow("a plain picture") << "plain" << true << 16;
    QTest::newRow("4096 on a side is still shown") << "4096" << true << 4096;
    QTest::newRow("a header that claims 26000 x 26000") << "bomb" << true << 0;
    QTest::newRow("4097 wide") << "4097" << true << 0;
    QTest::newRow("not a JPEG") << "text" << true << 0;
    QTest::newRow("a FIFO nobody writes to") << "fifo" << false << 0;
    QTest::newRow("a directory") << "directory" << false << 0;
    QTest::newRow("a device") << "device" << false << 0;
    QTest::newRow("missing") << "missing" << false << 0;
}

void TestBannerPictures::whatIsRead() {
    QFETCH(QString, kind);
    QFETCH(bool, regularFile);
    QFETCH(int, width);
    std::string path = m_dir.filePath(kind).toStdString();
    if (kind == "plain") {
        WriteTestFile(m_dir, "plain", plainPicture(16, 8, 200));
    } else if (kind == "4096" || kind == "4097" || kind == "bomb") {
        // A small picture whose header claims the size: only the header is read.
        Bytes jpeg = plainPicture(16, 8, 200);
        const unsigned side = kind == "4096" ? 4096 : kind == "4097" ? 4097 : 26000;
        PatchJpegSize(jpeg, side, kind == "bomb" ? 26000 : 1);
        WriteTestFile(m_dir, kind.toStdString(), jpeg);
    } else if (kind == "text") {
        WriteTestFile(m_dir, "text", Bytes{'n', 'o', 'j', 'p', 'g'});
    } else if (kind == "fifo") {
        QVERIFY(::mkfifo(path.c_str(), 0600) == 0);
    } else if (kind == "directory") {
        QVERIFY(QDir(m_dir.path()).mkdir(kind));
    } else if (kind == "device") {
        path = "/dev/zero";
    }
    const BannerPictureFile picture = ReadBannerPicture(path);
    QCOMPARE(picture.regularFile, regularFile);
    if (width == 0) {
        QVERIFY(!picture.hDIB);
    } else {
        QVERIFY(picture.hDIB);
        QCOMPARE(widthAndRed(picture.hDIB).first, width);
    }
}

void TestBannerPictures::decodedOnceAndKept() {
    BannerPictures pictures;
    WriteTestFile(m_dir, "kept.jpg", plainPicture(8, 8, 250));
    const std::string path = m_dir.filePath(QStringLiteral("kept.jpg")).toStdString();
    QCOMPARE(widthAndRed(pictures.Picture(path).hDIB), std::make_pair(8, 250));
    // Read again it would be another picture: the kept one is shown.
    WriteTestFile(m_dir, "kept.jpg", plainPicture(8, 8, 10));
    for (int round = 0; round < 3; ++round)
        QCOMPARE(widthAndRed(pictures.Picture(path).hDIB), std::make_pair(8, 250));
    // A file without a picture is not read again either.
    WriteTestFile(m_dir, "broken.jpg", Bytes{'x'});
    const std::string broken = m_dir.filePath(QStringLiteral("broken.jpg")).toStdString();
    QVERIFY(!pictures.Picture(broken).hDIB);
    WriteTestFile(m_dir, "broken.jpg", plainPicture(8, 8, 250));
    const BannerPictureFile again = pictures.Picture(broken);
    QVERIFY(again.regularFile);
    QVERIFY(!again.hDIB);
    // The fresh reader sees the new content: the files did change.
    QCOMPARE(widthAndRed(ReadBannerPicture(path).hDIB), std::make_pair(8, 10));
}

QTEST_GUILESS_MAIN(TestBannerPictures)
#include "tst_banner_pictures.moc"
