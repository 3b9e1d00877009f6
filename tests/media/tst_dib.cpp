// The bitmap object over a packed-DIB block.
#include "media/dib.h"

#include <QTest>

#include <climits>
#include <cstring>

namespace {

// Allocates size bytes and copies the header to the start; the rest stays as GlobalAlloc returns
// it. size must be at least sizeof header (40). The _TDIB built from the handle takes the block
// over.
HGLOBAL MakeBlock(const BITMAPINFOHEADER& header, std::size_t size) {
    HGLOBAL block = platform::GlobalAlloc(size);
    std::memcpy(platform::GlobalLock(block), &header, sizeof header);
    platform::GlobalUnlock(block);
    return block;
}

// Every field not set here stays zero, including biSizeImage and both resolutions.
BITMAPINFOHEADER Header(int width, int height, int bitCount, DWORD compression = BI_RGB,
                        DWORD colorsUsed = 0) {
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitCount);
    header.biCompression = compression;
    header.biClrUsed = colorsUsed;
    return header;
}

// Byte distance from the start of the info header, used to locate masks, palette and pixels inside
// the block.
std::ptrdiff_t Offset(const void* p, const _TDIB& dib) {
    return static_cast<const BYTE*>(p) - reinterpret_cast<const BYTE*>(dib.m_pInfo);
}

} // namespace

class TestDib : public QObject {
    Q_OBJECT
private slots:
    void attachLayouts_data();
    void attachLayouts();
    void refusedBlocks_data();
    void refusedBlocks();
    void nullHandleGivesEmptyBitmap();
    void fillInfoHeader();
    void colorsForBitCount();
};

// Stride is the row's pixel bits rounded up to whole 4-byte units, the palette takes 4 bytes per
// colour, and the total is header, masks, palette and stride times height.
void TestDib::attachLayouts_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("colorsUsed");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("bitsOffset");
    QTest::addColumn<int>("stride");
    QTest::addColumn<int>("totalSize");

    // Colours used 0 at 8 bits means all 256 entries: 1024 bytes of palette, pixels at 1064, and
    // two 4-byte rows end the block at 1072.
    QTest::newRow("8 bits, colours used 0")
        << 4 << 2 << 8 << 0 << 0 << 256 << 40 + 1024 << 4 << 40 + 1024 + 8;
    QTest::newRow("8 bits, colours used 20")
        << 4 << 2 << 8 << 0 << 20 << 20 << 40 + 80 << 4 << 40 + 80 + 8;
    // Three 24-bit pixels take 9 bytes, rounded to a 12-byte row.
    QTest::newRow("24 bits, no table") << 3 << 2 << 24 << 0 << 0 << 0 << 40 << 12 << 40 + 24;
    QTest::newRow("1 x 1, 24 bits") << 1 << 1 << 24 << 0 << 0 << 0 << 40 << 4 << 44;
    // Compression 3 puts three 4-byte masks at 40, so pixels start at 52; three 16-bit pixels take
    // 6 bytes, rounded to 8.
    QTest::newRow("16 bits with masks") << 3 << 2 << 16 << 3 << 0 << 0 << 52 << 8 << 52 + 16;
    // 33 bits need 5 bytes, rounded to 8; two palette entries add 8 bytes.
    QTest::newRow("1 bit, 33 wide") << 33 << 2 << 1 << 0 << 0 << 2 << 48 << 8 << 48 + 16;
    // Nine 4-bit pixels take 36 bits, so 5 bytes and a stride of 8; 16 entries make 64 bytes of
    // palette, putting the pixels at 104.
    QTest::newRow("4 bits, 9 wide") << 9 << 1 << 4 << 0 << 0 << 16 << 104 << 8 << 104 + 8;
}

void TestDib::attachLayouts() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, bitCount);
    QFETCH(int, compression);
    QFETCH(int, colorsUsed);
    QFETCH(int, colors);
    QFETCH(int, bitsOffset);
    QFETCH(int, stride);
    QFETCH(int, totalSize);
    const BITMAPINFOHEADER header = Header(width, height, bitCount, static_cast<DWORD>(compression),
                                           static_cast<DWORD>(colorsUsed));
    _TDIB dib(MakeBlock(header, static_cast<std::size_t>(totalSize)));
    QVERIFY(dib.m_hDIB);
    QCOMPARE(dib.m_nColors, colors);
    QCOMPARE(Offset(dib.m_pBits, dib), bitsOffset);
    QCOMPARE(dib.RowStride(), stride);
    // The image size is stride times height, since Header leaves biSizeImage at zero.
    QCOMPARE(dib.m_nImageSize, stride * height);
    QCOMPARE(dib.m_nTotalSize, totalSize);
    QCOMPARE(bool(dib.m_bBitFields), compression == 3);
    if (compression == 3)
        QCOMPARE(Offset(dib.m_pMasks, dib), 40);
    else
        QVERIFY(!dib.m_pMasks);
    if (colors == 0)
        QVERIFY(!dib.m_pPalette);
    else
        QCOMPARE(Offset(dib.m_pPalette, dib), compression == 3 ? 52 : 40);
}

void TestDib::refusedBlocks_data() {
    QTest::addColumn<int>("headerSize");
    QTest::addColumn<int>("blockSize");
    QTest::addColumn<int>("height");

    QTest::newRow("header of 12 bytes") << 12 << 64 << 1;
    QTest::newRow("header of 124 bytes") << 124 << 200 << 1;
    // A 1 by 1 24-bit picture needs one 4-byte row, so 43 bytes are one short.
    QTest::newRow("block shorter than its pixels") << 40 << 40 + 3 << 1;
    QTest::newRow("block shorter than a header") << 40 << 20 << 1;
    QTest::newRow("negative height") << 40 << 64 << -1;
    // One 4-byte row per line makes 8589934588 bytes for 2147483647 lines, beyond 32 bits and far
    // beyond the 64-byte block.
    QTest::newRow("height 2147483647: block beyond the limit") << 40 << 64 << INT32_MAX;
}

void TestDib::refusedBlocks() {
    QFETCH(int, headerSize);
    QFETCH(int, blockSize);
    QFETCH(int, height);
    BITMAPINFOHEADER header = Header(1, height, 24);
    header.biSize = static_cast<DWORD>(headerSize);
    HGLOBAL block = platform::GlobalAlloc(static_cast<std::size_t>(blockSize));
    // Only as many header bytes as the block holds are copied, so the 20-byte block is not written
    // past.
    std::memcpy(platform::GlobalLock(block), &header,
                std::min<std::size_t>(sizeof header, static_cast<std::size_t>(blockSize)));
    platform::GlobalUnlock(block);
    // The block is consumed either way (the sanitizer build would report a
    // leak or a double free).
    _TDIB dib(block);
    // A refused block leaves the object as empty as one built from a null handle.
    QVERIFY(!dib.m_hDIB);
    QVERIFY(!dib.m_pInfo);
    QCOMPARE(dib.m_nWidth, 0);
}

// Built from a null handle the object has no block and no pixels but still reports a 40-byte
// header; it is deleted through a TBitmap_Base pointer so destruction starts from the base type.
void TestDib::nullHandleGivesEmptyBitmap() {
    auto* dib = new _TDIB(nullptr);
    QVERIFY(!dib->m_hDIB);
    QVERIFY(!dib->m_pBits);
    QCOMPARE(dib->m_nHeaderSize, 40);
    delete static_cast<TBitmap_Base*>(dib);
}

// Five 8-bit pixels need a stride of 8, so three rows give 24 bytes; seven colours give a 28-byte
// palette and a total of 40 + 28 + 24 = 92.
void TestDib::fillInfoHeader() {
    _TDIB dib;
    dib.m_nWidth = 5;
    dib.m_nHeight = 3;
    dib.m_nBitCount = 8;
    dib.m_nColors = 7;
    dib.m_nClrImportant = 2;
    dib.m_nYPelsPerMeter = 100;
    dib.ComputeSizes();
    BITMAPINFOHEADER header{};
    QCOMPARE(dib.FillInfoHeader(&header), &header);
    QCOMPARE(header.biSize, 40u);
    QCOMPARE(header.biPlanes, WORD{1});
    QCOMPARE(header.biCompression, BI_RGB);
    QCOMPARE(header.biSizeImage, 24u);
    // The X resolution was never set on the object yet comes out as 2953; the Y value set above is
    // copied unchanged.
    QCOMPARE(header.biXPelsPerMeter, 2953);
    QCOMPARE(header.biYPelsPerMeter, 100);
    QCOMPARE(header.biClrUsed, 7u);
    QCOMPARE(header.biClrImportant, 2u);
    QCOMPARE(dib.m_nTotalSize, 40 + 28 + 24);
    // ComputeSizes must run again after m_bBitFields changes; only then does the total include the
    // 12 mask bytes, 40 + 12 + 28 + 24 = 104.
    dib.m_bBitFields = TRUE;
    dib.ComputeSizes();
    QCOMPARE(dib.FillInfoHeader(&header)->biCompression, BI_BITFIELDS);
    QCOMPARE(dib.m_nTotalSize, 40 + 12 + 28 + 24);
}

void TestDib::colorsForBitCount() {
    QCOMPARE(_TDIB::ColorsForBitCount(1), 2);
    QCOMPARE(_TDIB::ColorsForBitCount(4), 16);
    QCOMPARE(_TDIB::ColorsForBitCount(8), 256);
    // Only 1, 4 and 8 bits have a colour table; 2 bits gets none, as do 0 and the direct-colour
    // depths.
    for (int bits : {0, 2, 16, 24, 32})
        QCOMPARE(_TDIB::ColorsForBitCount(static_cast<WORD>(bits)), 0);
}

QTEST_GUILESS_MAIN(TestDib)
#include "tst_dib.moc"
