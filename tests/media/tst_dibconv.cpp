// The dibconv tool: exit status, message and output file.
#include "media/dib.h"

#include "bitmap_fixtures.h"
#include "jpeg_fixtures.h"
#include "media_test_files.h"

#include <QProcess>
#include <QTest>

Q_DECLARE_METATYPE(Bytes)

class TestDibconv : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;

private slots:
    void conversions_data();
    void conversions();
    void overflowingHeaders_data();
    void overflowingHeaders();
};

void TestDibconv::conversions_data() {
    QTest::addColumn<QStringList>("mode");
    QTest::addColumn<Bytes>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("width");

    const Bytes array = BitmapArray({WindowsBitmap({.width = 3}, {}, Bytes(12, 1)),
                                     WindowsBitmap({.width = 5}, {}, Bytes(16, 2))});
    QTest::newRow("bitmap") << QStringList() << array << 0 << 3;
    QTest::newRow("bitmap with options") << QStringList{"--options", "Index=1"} << array << 0 << 5;
    QTest::newRow("array element missing")
        << QStringList{"--options", "index=2"} << array << 16 << 0;
    QTest::newRow("not a bitmap") << QStringList() << Bytes{'x'} << 5 << 0;
    QTest::newRow("jpeg") << QStringList{"--jpeg"} << EncodeJpeg(7, 2, 3, Bytes(42, 9)) << 0 << 7;
    QTest::newRow("jpeg that is not one") << QStringList{"--jpeg"} << Bytes{'x'} << 1 << 0;
}

void TestDibconv::conversions() {
    QFETCH(QStringList, mode);
    QFETCH(Bytes, input);
    QFETCH(int, status);
    QFETCH(int, width);
    const std::string in = WriteTestFile(m_dir, "in.dat", input);
    const QString out = m_dir.filePath("out.bmp");
    QFile::remove(out);
    QProcess tool;
    tool.start(QStringLiteral(DIBCONV_PATH), mode << QString::fromStdString(in) << out);
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitCode(), status);
    // One line of its own; the JPEG library may have written its messages
    // before it.
    const QByteArray message = tool.readAllStandardError();
    QCOMPARE(message.count("dibconv: "), status == 0 ? 0 : 1);
    QVERIFY(status == 0 ? message.isEmpty() : message.endsWith(")\n"));
    if (status != 0)
        return;
    _TDIB dib;
    QCOMPARE(dib.LoadFile(out.toLocal8Bit().constData()), 0);
    QCOMPARE(dib.m_nWidth, width);
}

void TestDibconv::overflowingHeaders_data() {
    QTest::addColumn<Bytes>("input");
    for (const auto& [name, bytes] : OverflowingBitmaps())
        QTest::newRow(name.c_str()) << bytes;
}

void TestDibconv::overflowingHeaders() {
    // Refused with 1 (the block cannot be had), and no file is written that
    // would claim the picture's size.
    QFETCH(Bytes, input);
    const std::string in = WriteTestFile(m_dir, "huge.bmp", input);
    const QString out = m_dir.filePath("huge-out.bmp");
    QFile::remove(out);
    QProcess tool;
    tool.start(QStringLiteral(DIBCONV_PATH), {QString::fromStdString(in), out});
    QVERIFY(tool.waitForFinished());
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 1);
    QVERIFY(tool.readAllStandardError().endsWith("no picture (error 1)\n"));
    QVERIFY(!QFile::exists(out));
}

QTEST_GUILESS_MAIN(TestDibconv)
#include "tst_dibconv.moc"
