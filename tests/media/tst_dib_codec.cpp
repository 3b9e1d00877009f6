// Reading bitmap files into the bitmap object and writing blocks out.
#include "media/dib.h"
#include "media/dib_errors.h"

#include "bitmap_fixtures.h"
#include "media_test_files.h"

#include <QTest>

#include <algorithm>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>

// Registers Bytes with the meta-type system so it can be a QTest data column read back with
// QFETCH.
Q_DECLARE_METATYPE(Bytes)

namespace {

// Writes the bytes to in.bmp and loads them through a CFile; -1, which no row expects, marks a
// file that could not be opened, otherwise Load's own code is returned. options may be null.
int LoadBytes(_TDIB& dib, const QTemporaryDir& dir, const Bytes& bytes, const char* options) {
    const std::string path = WriteTestFile(dir, "in.bmp", bytes);
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeRead))
        return -1;
    return dib.Load(&file, options);
}

// header is taken by value so the caller's copy keeps its compression; 8 bits get compression 1
// and any other depth 2, with 2 to the bit count table entries, 256 at 8 bits or 16 at 4.
Bytes Rle(InfoHeader header, const Bytes& data) {
    header.compression = header.bitCount == 8 ? 1 : 2;
    return WindowsBitmap(header, GreyishTable(1u << header.bitCount), data);
}

// One row of `width` pixels in runs of 255 (the last one shorter): run i
// has the value i % 251 + 1 at 8 bits, or the nibbles of that at 4 bits.
// Then the end-of-bitmap code.
Bytes LongRunRow(uint32_t width) {
    ByteWriter data;
    for (uint32_t x = 0, i = 0; x < width; x += 255, ++i)
        data.u8(std::min<uint32_t>(255, width - x)).u8(i % 251 + 1);
    return data.u8(0).u8(1).result();
}

// Whether the decoded row holds what LongRunRow encoded: the first and last
// pixel of every run, and every pixel of the first and last thousand runs.
bool HoldsLongRunRow(const BYTE* row, uint32_t width, int bitCount) {
    // At 4 bits an even pixel is the high nibble of its byte and an odd one the low nibble.
    const auto pixel = [&](std::size_t x) {
        return bitCount == 8 ? row[x]
               : x % 2 == 0  ? static_cast<BYTE>(row[x / 2] >> 4)
                             : static_cast<BYTE>(row[x / 2] & 0x0f);
    };
    const auto expected = [&](std::size_t x) {
        // A run alternates its value's nibbles from the run's own start, so x % 255 picks the
        // nibble, not x; runs of 255 are odd in length, so the two differ on every other run.
        const auto value = static_cast<BYTE>(x / 255 % 251 + 1);
        if (bitCount == 8)
            return value;
        return x % 255 % 2 == 0 ? static_cast<BYTE>(value >> 4) : static_cast<BYTE>(value & 0x0f);
    };
    // Rounds up: 2^28 pixels make 1052689 runs.
    const std::size_t runs = (width + 254) / 255;
    for (std::size_t i = 0; i < runs; ++i) {
        const std::size_t first = 255 * i;
        const std::size_t last = std::min<std::size_t>(first + 254, width - 1);
        const bool whole = i < 1000 || i + 1000 >= runs;
        // In a run checked whole x steps by one; in the others it jumps from the first pixel to
        // the last and then past it, so a one-pixel run is checked once.
        for (std::size_t x = first; x <= last; x = whole || x == last ? x + 1 : last)
            if (pixel(x) != expected(x))
                return false;
    }
    return true;
}

// Copies stored row number row with its padding bytes; the offset is computed in int.
Bytes Row(const _TDIB& dib, int row) {
    const BYTE* start = dib.m_pBits + row * dib.RowStride();
    return Bytes(start, start + dib.RowStride());
}

} // namespace

class TestDibCodec : public QObject {
    Q_OBJECT
private:
    // One directory shared by every slot; LoadBytes always writes the name in.bmp into it.
    QTemporaryDir m_dir;

private slots:
    void errorCodes_data();
    void errorCodes();
    void colourTables_data();
    void colourTables();
    void options_data();
    void options();
    void rle_data();
    void rle();
    void overflowingHeaders_data();
    void overflowingHeaders();
    void masksOfEachHeader_data();
    void masksOfEachHeader();
    void hugeRunLengthRows_data();
    void hugeRunLengthRows();
    void hugeRowWithoutMemory();
    void failedHeaderLeavesEmptyObject();
    void shortPixelsKeepNothingAllocated();
    void bitFieldMasksFollowTheHeader();
    void writeDibHeaderAndRoundTrip_data();
    void writeDibHeaderAndRoundTrip();
    void writeDibErrors();
    void loadFileThatIsMissing();
};

// Each change is made to the loadable ok header, whose 24 pixel bytes are exactly two 12-byte rows
// of three 24-bit pixels.
void TestDibCodec::errorCodes_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("expected");

    const InfoHeader ok{.width = 3, .height = 2};
    const Bytes pixels(24, 7);
    const auto with = [&](auto change) {
        InfoHeader header = ok;
        change(header);
        return WindowsBitmap(header, {}, pixels);
    };
    QTest::newRow("24 bits") << WindowsBitmap(ok, {}, pixels) << QString() << 0;
    QTest::newRow("empty file") << Bytes{} << QString() << 5;
    QTest::newRow("no signature") << Bytes{'M', 'B', 0, 0} << QString() << 5;
    QTest::newRow("width 0") << with([](InfoHeader& h) { h.width = 0; }) << QString() << 6;
    QTest::newRow("height 0") << with([](InfoHeader& h) { h.height = 0; }) << QString() << 6;
    QTest::newRow("top-down") << with([](InfoHeader& h) { h.height = -2; }) << QString() << 6;
    QTest::newRow("negative width") << with([](InfoHeader& h) { h.width = -3; }) << QString() << 6;
    // Both fields are out of range and the code is 12, not the 13 that bit count 2 alone gives, so
    // the planes are judged first.
    QTest::newRow("planes before bit count") << with([](InfoHeader& h) {
        h.planes = 2;
        h.bitCount = 7;
    }) << QString() << 12;
    QTest::newRow("bit count 2") << with([](InfoHeader& h) { h.bitCount = 2; }) << QString() << 13;
    QTest::newRow("header size 41") << with([](InfoHeader& h) { h.size = 41; }) << QString() << 5;
    QTest::newRow("header size 68") << with([](InfoHeader& h) { h.size = 68; }) << QString() << 5;
    QTest::newRow("header size 42") << with([](InfoHeader& h) { h.size = 42; }) << QString() << 0;
    QTest::newRow("compression 4")
        << with([](InfoHeader& h) { h.compression = 4; }) << QString() << 15;
    QTest::newRow("run-length 8 on 24 bits")
        << with([](InfoHeader& h) { h.compression = 1; }) << QString() << 15;
    // At 24 bits a colours-used count of 1000 does not stop the load.
    QTest::newRow("colours used 1000 on 24 bits")
        << with([](InfoHeader& h) { h.colorsUsed = 1000; }) << QString() << 0;
    // 23 bytes are one short of the 24 the two rows need.
    QTest::newRow("pixels cut short") << WindowsBitmap(ok, {}, Bytes(23, 7)) << QString() << 7;
    // At 24 bits a 32767-pixel row needs 98304 bytes, and 32767 rows make 3221127168, past
    // INT32_MAX.
    QTest::newRow("block beyond 32 bits")
        << with([](InfoHeader& h) { h.width = h.height = 0x7fff; }) << QString() << 1;
    // The 20000 by 20000 picture would take 400000000 bytes from an end-of-bitmap code alone and
    // gets 1; the same two data bytes at 300 by 200 load.
    QTest::newRow("huge run-length picture from a few bytes")
        << Rle({.width = 20000, .height = 20000, .bitCount = 8}, {0, 1}) << QString() << 1;
    QTest::newRow("run-length end of bitmap only")
        << Rle({.width = 300, .height = 200, .bitCount = 8}, {0, 1}) << QString() << 0;

    QTest::newRow("OS/2 width 0") << Os2Bitmap(0, 2, 24, {}, pixels) << QString() << 6;
    // A 16-bit OS/2 header gets the same code as a 2-bit Windows one.
    QTest::newRow("OS/2 16 bits") << Os2Bitmap(3, 2, 16, {}, pixels) << QString() << 13;
    QTest::newRow("OS/2 pixels cut short")
        << Os2Bitmap(3, 2, 24, {}, Bytes(10, 7)) << QString() << 7;

    const Bytes one = WindowsBitmap(ok, {}, pixels);
    QTest::newRow("array element 0") << BitmapArray({one}) << QString() << 0;
    // Element indexes count from 0, so index 1 of a one-element array is past its end.
    QTest::newRow("array element 1 of 1") << BitmapArray({one}) << QString("index=1") << 16;
    Bytes noBm = BitmapArray({one});
    // Byte 14 is changed; per the row's name it belongs to the element's BM signature, and the
    // load gets 5, as a file without one does.
    noBm[14] = 'X';
    QTest::newRow("array element without BM") << noBm << QString() << 5;
    Bytes secondNotBa = BitmapArray({one, one});
    // 14 plus the size of one element reaches the second element's array header.
    secondNotBa[14 + one.size()] = 'X';
    QTest::newRow("second element without BA") << secondNotBa << QString("index=1") << 5;
    Bytes loop = BitmapArray({one, one});
    const uint32_t backwards = 1; // the second element links to before itself
    // Writes 1 six bytes into the second element's array header; even with index 2000000000 the
    // walk still ends, with 16.
    std::memcpy(loop.data() + 14 + one.size() + 6, &backwards, 4);
    QTest::newRow("array linking backwards") << loop << QString("index=2000000000") << 16;
}

void TestDibCodec::errorCodes() {
    QFETCH(Bytes, bytes);
    QFETCH(QString, options);
    QFETCH(int, expected);
    _TDIB dib;
    // The QByteArray keeps the Latin-1 text alive through the call; a null QString is passed as a
    // null pointer, not an empty string.
    const QByteArray text = options.toLatin1();
    QCOMPARE(LoadBytes(dib, m_dir, bytes, options.isNull() ? nullptr : text.constData()), expected);
}

// lastEntryRed is the red byte of the last kept entry: GreyishTable entry i carries 3 * i cut to a
// byte, as the expected values show, and -1 marks a row without a table.
void TestDibCodec::colourTables_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<int>("colors");
    QTest::addColumn<int>("lastEntryRed");

    QTest::newRow("8 bits, colours used 0: 256 entries")
        << WindowsBitmap({.width = 2, .height = 2, .bitCount = 8}, GreyishTable(256), Bytes(8, 0))
        << 256 << (3 * 255 & 0xff);
    QTest::newRow("8 bits, colours used 20")
        << WindowsBitmap({.width = 2, .height = 2, .bitCount = 8, .colorsUsed = 20},
                         GreyishTable(20), Bytes(8, 0))
        << 20 << 3 * 19;
    Bytes os2Table;
    // OS/2 entries are three bytes in blue, green, red order, so entry i has red i + 2 and the
    // last of 16 has 17.
    for (unsigned i = 0; i < 16; ++i)
        os2Table.insert(os2Table.end(), {uint8_t(i), uint8_t(i + 1), uint8_t(i + 2)});
    QTest::newRow("OS/2 4 bits: 16 three-byte entries")
        << Os2Bitmap(3, 2, 4, os2Table, Bytes(8, 0)) << 16 << 15 + 2;
    QTest::newRow("OS/2 2.x 24 bits, 16-byte header: none")
        << WindowsBitmap({.size = 16, .width = 1, .height = 1}, {}, Bytes(4, 0)) << 0 << -1;
    // 8-bit pixels can index only 256 entries, so of the 300 in the file and the 1000 claimed, 256
    // are kept; the next rows clamp 17 to 16 at 4 bits and 4294967295 to 2 at 1 bit.
    QTest::newRow("8 bits, colours used 1000: the 256 the pixels can index")
        << WindowsBitmap({.width = 2, .height = 2, .bitCount = 8, .colorsUsed = 1000},
                         GreyishTable(300), Bytes(8, 0))
        << 256 << (3 * 255 & 0xff);
    QTest::newRow("4 bits, colours used 17: 16")
        << WindowsBitmap({.width = 2, .height = 2, .bitCount = 4, .colorsUsed = 17},
                         GreyishTable(17), Bytes(8, 0))
        << 16 << 3 * 15;
    QTest::newRow("1 bit, colours used 4294967295: 2")
        << WindowsBitmap({.width = 2, .height = 2, .bitCount = 1, .colorsUsed = 0xffffffff},
                         GreyishTable(2), Bytes(8, 0))
        << 2 << 3;
    // A 64-byte header keeps four-byte entries after it; the third entry's red is 3 * 2 = 6.
    QTest::newRow("OS/2 2.x 8 bits, 64-byte header: 4-byte entries after it")
        << WindowsBitmap({.size = 64, .width = 1, .height = 1, .bitCount = 8, .colorsUsed = 3},
                         GreyishTable(3), Bytes(4, 0))
        << 3 << 6;
}

void TestDibCodec::colourTables() {
    QFETCH(Bytes, bytes);
    QFETCH(int, colors);
    QFETCH(int, lastEntryRed);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, bytes, nullptr), 0);
    QCOMPARE(dib.m_nColors, colors);
    // Every kept entry takes 4 bytes in the block, OS/2 three-byte ones included, with the
    // reserved byte 0.
    QCOMPARE(dib.m_nPaletteSize, 4 * colors);
    // biClrUsed is rewritten to the count kept, 256 for the row that claimed 1000.
    QCOMPARE(static_cast<int>(dib.m_pInfo->biClrUsed), colors);
    // The pixels follow a 40-byte header and the table in every row, so 16-byte, 64-byte and OS/2
    // headers are all stored as 40-byte ones.
    QCOMPARE(dib.m_pBits, reinterpret_cast<BYTE*>(dib.m_pInfo) + 40 + 4 * colors);
    if (colors > 0) {
        QCOMPARE(int(dib.m_pPalette[colors - 1].rgbRed), lastEntryRed);
        QCOMPARE(int(dib.m_pPalette[colors - 1].rgbReserved), 0);
    }
}

// Words may be split by spaces, commas or tabs and match in any case; inv swaps the first two
// palette entries, invb inverts the pixel bits, and index=n picks element n counting from 0.
void TestDibCodec::options_data() {
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("paletteSwapped");
    QTest::addColumn<bool>("bitsInverted");

    QTest::newRow("none") << QString() << 8 << false << false;
    QTest::newRow("inv") << "inv" << 8 << true << false;
    QTest::newRow("invb") << "invb" << 8 << false << true;
    QTest::newRow("both, commas and tabs") << "INVB,\tInv" << 8 << true << true;
    // Only whole words count.
    QTest::newRow("inverse sets neither") << "inverse" << 8 << false << false;
    QTest::newRow("index in capitals") << "INDEX=2" << 24 << false << false;
    QTest::newRow("index 1 among others") << "inv index=1 x" << 16 << true << false;
    // Without a number the index stays 0, the 8-pixel element.
    QTest::newRow("index without number") << "index=" << 8 << false << false;
    // 101 spaces put invb at characters 102 to 105, reaching past the first 103, so it has no
    // effect.
    QTest::newRow("beyond 103 characters") << QString(101, ' ') + "invb" << 8 << false << false;
}

void TestDibCodec::options() {
    QFETCH(QString, options);
    QFETCH(int, width);
    QFETCH(bool, paletteSwapped);
    QFETCH(bool, bitsInverted);
    std::vector<Bytes> elements;
    // The elements differ only in width, so m_nWidth shows which was loaded; each 1-bit row is the
    // byte 0x0f padded to 4.
    for (int w : {8, 16, 24})
        elements.push_back(WindowsBitmap({.width = w, .height = 1, .bitCount = 1}, GreyishTable(2),
                                         Bytes(4, 0x0f)));
    _TDIB dib;
    const QByteArray text = options.toLatin1();
    QCOMPARE(
        LoadBytes(dib, m_dir, BitmapArray(elements), options.isNull() ? nullptr : text.constData()),
        0);
    QCOMPARE(dib.m_nWidth, width);
    // GreyishTable gives entries 0 and 1 greens of 0 and 2, so a swap exchanges them; invb turns
    // 0x0f into 0xf0.
    QCOMPARE(int(dib.m_pPalette[0].rgbGreen), paletteSwapped ? 2 : 0);
    QCOMPARE(int(dib.m_pPalette[1].rgbGreen), paletteSwapped ? 0 : 2);
    QCOMPARE(int(dib.m_pBits[0]), bitsInverted ? 0xf0 : 0x0f);
}

void TestDibCodec::rle_data() {
    QTest::addColumn<Bytes>("bytes");
    QTest::addColumn<QList<QByteArray>>("rows");

    // Expected rows are hex and include padding bytes, since Row copies whole strides.
    const auto rows = [](std::initializer_list<const char*> hex) {
        QList<QByteArray> list;
        for (const char* row : hex)
            list << QByteArray::fromHex(row);
        return list;
    };
    QTest::newRow("RLE8 end of bitmap only: all 0")
        << Rle({.width = 5, .height = 2, .bitCount = 8}, {0, 1})
        << rows({"0000000000000000", "0000000000000000"});
    // Width 5 gives 8-byte rows: three 1s, an absolute run 4, 5, 6 padded to an even count, end of
    // line to row 1, a delta one right and one down to x 1 of row 2, two 3s, end of line, end of
    // bitmap.
    QTest::newRow("RLE8 runs, absolute run with pad, end of line, delta")
        << Rle({.width = 5, .height = 3, .bitCount = 8},
               {3, 1, 0, 3, 4, 5, 6, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 0, 0, 1})
        << rows({"0101010405060000", "0000000000000000", "0003030000000000"});
    // The nine-pixel run fills only the four bytes of row 0 and does not carry into row 1; the
    // data lacks an end-of-bitmap code yet loads.
    QTest::newRow("RLE8 run past the row is cut, data ends early")
        << Rle({.width = 2, .height = 2, .bitCount = 8}, {9, 7}) << rows({"07070707", "00000000"});
    // A delta of 255 right and 255 down leaves the picture, and the run of three 9s after it
    // writes nothing.
    QTest::newRow("RLE8 delta past the picture")
        << Rle({.width = 2, .height = 2, .bitCount = 8}, {0, 2, 255, 255, 3, 9, 0, 1})
        << rows({"00000000", "00000000"});
    // Nine 4-bit pixels take 36 bits, so rows are 8 bytes; the run alternates nibbles 1 and 2 and
    // ends on a 1 in the high half of byte 4.
    QTest::newRow("RLE4 9 pixels then end of line: next 8-byte row")
        << Rle({.width = 9, .height = 2, .bitCount = 4}, {9, 0x12, 0, 0, 2, 0x34, 0, 1})
        << rows({"1212121210000000", "3400000000000000"});
    // The nibbles 3 to 7 fill two and a half bytes plus a pad byte keeping the data even; the
    // delta then moves from x 5 of row 0 to x 7 of row 1, the low nibble of byte 3.
    QTest::newRow("RLE4 absolute run of 5 with pad, delta")
        << Rle({.width = 9, .height = 2, .bitCount = 4},
               {0, 5, 0x34, 0x56, 0x70, 0, 0, 2, 2, 1, 1, 0xf0, 0, 1})
        << rows({"3456700000000000", "0000000f00000000"});
    // Three nibbles take two data bytes, and the data ends there without a pad byte or an end
    // code.
    QTest::newRow("RLE4 absolute run of 3, odd bytes unpadded at end")
        << Rle({.width = 4, .height = 1, .bitCount = 4}, {0, 3, 0xab, 0xc0}) << rows({"abc00000"});
}

void TestDibCodec::rle() {
    QFETCH(Bytes, bytes);
    QFETCH(QList<QByteArray>, rows);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, bytes, nullptr), 0);
    QCOMPARE(dib.m_nHeight, rows.size());
    for (int y = 0; y < rows.size(); ++y) {
        const Bytes row = Row(dib, y);
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(row.data()), int(row.size())).toHex(),
                 rows[y].toHex());
    }
}

void TestDibCodec::overflowingHeaders_data() {
    QTest::addColumn<Bytes>("bytes");
    for (const auto& [name, bytes] : OverflowingBitmaps())
        QTest::newRow(name.c_str()) << bytes;
}

void TestDibCodec::overflowingHeaders() {
    // Refused before anything is allocated for them; the sanitizer build
    // reports any write past a block.
    QFETCH(Bytes, bytes);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, bytes, nullptr), 1);
    QVERIFY(!dib.m_hDIB);
    QVERIFY(!dib.m_pBits);
}

void TestDibCodec::masksOfEachHeader_data() {
    QTest::addColumn<Bytes>("bytes");

    // Two 16-bit pixels, 0x001f and 0xf800, low byte first.
    const Bytes pixels{0x1f, 0, 0, 0xf8};
    ByteWriter after;
    after.u32(0xf800).u32(0x07e0).u32(0x001f);
    QTest::newRow("40 bytes: masks after the header") << WindowsBitmap(
        {.width = 2, .height = 1, .bitCount = 16, .compression = 3}, after.result(), pixels);
    // Headers of 52 and 56 bytes carry the masks inside; the 56-byte one adds a fourth mask,
    // 0x8000.
    for (const uint32_t size : {52u, 56u})
        QTest::newRow(qPrintable(QStringLiteral("%1 bytes: masks inside the header").arg(size)))
            << WindowsBitmap({.size = size,
                              .width = 2,
                              .height = 1,
                              .bitCount = 16,
                              .compression = 3,
                              .masks = {0xf800, 0x07e0, 0x001f, 0x8000}},
                             {}, pixels);
}

void TestDibCodec::masksOfEachHeader() {
    QFETCH(Bytes, bytes);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, bytes, nullptr), 0);
    QVERIFY(dib.m_bBitFields);
    QCOMPARE(dib.m_pMasks[0], 0xf800u);
    QCOMPARE(dib.m_pMasks[1], 0x07e0u);
    QCOMPARE(dib.m_pMasks[2], 0x001fu);
    // Every row ends as a 40-byte header, three masks and one 4-byte row, so the larger headers
    // are rewritten and the fourth mask is not kept.
    QCOMPARE(dib.m_nTotalSize, 40 + 12 + 4);
    QCOMPARE(int(dib.m_pBits[0]), 0x1f);
    QCOMPARE(int(dib.m_pBits[3]), 0xf8);
}

void TestDibCodec::hugeRunLengthRows_data() {
    QTest::addColumn<int>("bitCount");
    QTest::addColumn<uint32_t>("width");
    // Rows of 2^31 bits: their stride no longer fits a 32-bit product.
    QTest::newRow("8 bits, 2^28 wide") << 8 << (uint32_t{1} << 28);
    // 4 bits at 2^29 pixels is also 2^31 bits, a 2^28-byte row.
    QTest::newRow("4 bits, 2^29 wide") << 4 << (uint32_t{1} << 29);
}

void TestDibCodec::hugeRunLengthRows() {
    QFETCH(int, bitCount);
    QFETCH(uint32_t, width);
    const Bytes file =
        Rle({.width = static_cast<int32_t>(width), .height = 1, .bitCount = unsigned(bitCount)},
            LongRunRow(width));
    _TDIB dib;
    const int result = LoadBytes(dib, m_dir, file, nullptr);
    if (result == 1) {
        // Only a machine without the memory may refuse it: then a block of
        // the same size cannot be had either.
        const HGLOBAL probe = platform::GlobalAlloc(40 + 1024 + (std::size_t{1} << 28));
        platform::GlobalFree(probe);
        QVERIFY2(!probe, "refused although the memory is there");
        QSKIP("not enough memory for a 256 MiB picture");
    }
    QCOMPARE(result, 0);
    // 2^28 bytes is already a multiple of 4, so the stride is the row itself.
    QCOMPARE(dib.RowStride(), 1 << 28);
    QCOMPARE(dib.m_nImageSize, 1 << 28);
    QVERIFY(HoldsLongRunRow(dib.m_pBits, width, bitCount));
}

void TestDibCodec::hugeRowWithoutMemory() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer reserves its shadow memory as address space, which an "
          "address-space limit cannot leave out");
#else
    // With the address space limited to what the process uses now and
    // 64 MiB more, the 256 MiB block cannot be had.
    const Bytes file =
        Rle({.width = 1 << 28, .height = 1, .bitCount = 8}, LongRunRow(uint32_t{1} << 28));
    // VmSize in /proc/self/status is the virtual size in kB; stoul skips the spaces after the
    // label and stops at the unit.
    std::ifstream status("/proc/self/status");
    std::string line;
    std::size_t usedKiB = 0;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            usedKiB = std::stoul(line.substr(7));
    QVERIFY(usedKiB > 0);
    // The file is written and opened before the limit is set, so only Load has to fit within it.
    const std::string path = WriteTestFile(m_dir, "huge.bmp", file);
    CFile in;
    QVERIFY(in.Open(path.c_str(), CFile::modeRead));
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_AS, &saved), 0);
    rlimit tight = saved;
    // 64 << 20 is 67108864 bytes above the current size, a quarter of the 2^28-byte row.
    tight.rlim_cur = usedKiB * 1024 + (rlim_t{64} << 20);
    QCOMPARE(setrlimit(RLIMIT_AS, &tight), 0);
    _TDIB dib;
    const int result = dib.Load(&in, nullptr);
    // The old limit is restored before any check, because a failing QCOMPARE returns at once and
    // would leave the limit for the slots that follow.
    QCOMPARE(setrlimit(RLIMIT_AS, &saved), 0);
    QCOMPARE(result, 1);
    QVERIFY(!dib.m_hDIB);
#endif
}

void TestDibCodec::failedHeaderLeavesEmptyObject() {
    _TDIB dib;
    // The first load succeeds, so the second one's failure is shown to clear a bitmap already
    // held.
    QCOMPARE(LoadBytes(dib, m_dir, WindowsBitmap({.width = 2}, {}, Bytes(8, 1)), nullptr), 0);
    QVERIFY(dib.m_hDIB);
    QCOMPARE(LoadBytes(dib, m_dir, Bytes{'X', 'Y'}, nullptr), 5);
    QVERIFY(!dib.m_hDIB);
    QVERIFY(!dib.m_pInfo);
    QCOMPARE(dib.m_nWidth, 0);
}

void TestDibCodec::shortPixelsKeepNothingAllocated() {
    // A file far too short for its pixels is refused before a block is
    // allocated for them.
    _TDIB dib;
    // 30000 by 30000 at 8 bits is 900000000 bytes of pixels against 16 in the file; the code is
    // the one for pixels cut short.
    QCOMPARE(
        LoadBytes(dib, m_dir,
                  WindowsBitmap({.width = 30000, .height = 30000, .bitCount = 8}, {}, Bytes(16, 0)),
                  nullptr),
        7);
    QVERIFY(!dib.m_hDIB);
}

void TestDibCodec::bitFieldMasksFollowTheHeader() {
    ByteWriter masks;
    masks.u32(0xf800).u32(0x07e0).u32(0x001f);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir,
                       WindowsBitmap({.width = 2, .height = 1, .bitCount = 16, .compression = 3},
                                     masks.result(), {0x1f, 0, 0, 0xf8}),
                       nullptr),
             0);
    QVERIFY(dib.m_bBitFields);
    // The three masks sit right after the 40-byte header, and the pixels begin 12 bytes later at
    // 52.
    QCOMPARE(reinterpret_cast<BYTE*>(dib.m_pMasks), reinterpret_cast<BYTE*>(dib.m_pInfo) + 40);
    QCOMPARE(dib.m_pMasks[0], 0xf800u);
    QCOMPARE(dib.m_pMasks[2], 0x001fu);
    QCOMPARE(dib.m_pBits, reinterpret_cast<BYTE*>(dib.m_pInfo) + 52);
    QCOMPARE(dib.m_nTotalSize, 40 + 12 + 4);
    QCOMPARE(int(dib.m_pBits[3]), 0xf8);
}

void TestDibCodec::writeDibHeaderAndRoundTrip_data() {
    QTest::addColumn<Bytes>("source");
    QTest::addColumn<int>("bitsPos");

    // bitsPos is the pixel offset the written file header must hold: 14 + 40 + 1024 = 1078 for a
    // full table.
    QTest::newRow("8 bits, 256 colours")
        << WindowsBitmap({.width = 3, .height = 2, .bitCount = 8}, GreyishTable(256),
                         {1, 2, 3, 0, 4, 5, 6, 0})
        << 1078;
    // Only the 20 entries the block holds count: 54 + 80.
    QTest::newRow("8 bits, 20 colours: the table the block holds")
        << WindowsBitmap({.width = 3, .height = 2, .bitCount = 8, .colorsUsed = 20},
                         GreyishTable(20), {1, 2, 3, 0, 4, 5, 6, 0})
        << 54 + 80;
    QTest::newRow("24 bits") << WindowsBitmap({.width = 1, .height = 1}, {}, {1, 2, 3, 0}) << 54;
    ByteWriter masks;
    masks.u32(0x7c00).u32(0x03e0).u32(0x001f);
    // Three masks add 12 bytes: 54 + 12 = 66.
    QTest::newRow("16 bits with masks")
        << WindowsBitmap({.width = 2, .height = 1, .bitCount = 16, .compression = 3},
                         masks.result(), {1, 2, 3, 4})
        << 66;
}

void TestDibCodec::writeDibHeaderAndRoundTrip() {
    QFETCH(Bytes, source);
    QFETCH(int, bitsPos);
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, source, nullptr), 0);
    const std::string path = m_dir.filePath("out.bmp").toStdString();
    {
        CFile out;
        QVERIFY(out.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
        QCOMPARE(dib.WriteDIB(&out, dib.m_hDIB), 0);
    }
    const Bytes bytes = ReadTestFile(path);
    const std::size_t blockSize = platform::GlobalSize(dib.m_hDIB);
    // WriteDIB writes a 14-byte file header and then the block unchanged, so the file is 14 bytes
    // longer than the block.
    QCOMPARE(bytes.size(), 14 + blockSize);
    QCOMPARE(bytes[0], uint8_t('B'));
    QCOMPARE(bytes[1], uint8_t('M'));
    uint32_t fileSize = 0;
    uint32_t writtenBitsPos = 0;
    // The size field sits at byte 2 of the file header and the pixel offset at byte 10.
    std::memcpy(&fileSize, bytes.data() + 2, 4);
    std::memcpy(&writtenBitsPos, bytes.data() + 10, 4);
    QCOMPARE(fileSize, uint32_t(14 + blockSize));
    QCOMPARE(writtenBitsPos, uint32_t(bitsPos));
    QCOMPARE(std::memcmp(bytes.data() + 14, dib.m_pInfo, blockSize), 0);

    _TDIB again;
    // Loading the written file gives back a block of the same size and contents.
    QCOMPARE(again.LoadFile(path.c_str()), 0);
    QCOMPARE(platform::GlobalSize(again.m_hDIB), blockSize);
    QCOMPARE(std::memcmp(again.m_pInfo, dib.m_pInfo, blockSize), 0);
}

void TestDibCodec::writeDibErrors() {
    _TDIB dib;
    CFile full;
    // Every write to /dev/full fails: WriteDIB gives 10 for a null handle and 9 when writing
    // fails.
    QVERIFY(full.Open("/dev/full", CFile::modeWrite));
    QCOMPARE(dib.WriteDIB(&full, nullptr), 10);
    QCOMPARE(LoadBytes(dib, m_dir, WindowsBitmap({}, {}, Bytes(4, 1)), nullptr), 0);
    QCOMPARE(dib.WriteDIB(&full, dib.m_hDIB), 9);
    // The block is unlocked again: one lock, the bitmap's own, remains.
    QVERIFY(!platform::GlobalUnlock(dib.m_hDIB));
    // Relocking restores the lock the bitmap holds, so its m_pInfo stays usable.
    platform::GlobalLock(dib.m_hDIB);

    // A block whose header describes more than it holds gives no file.
    BITMAPINFOHEADER huge{};
    huge.biSize = 40;
    huge.biWidth = huge.biHeight = INT32_MAX;
    huge.biPlanes = 1;
    huge.biBitCount = 24;
    // The header claims INT32_MAX by INT32_MAX at 24 bits in a 64-byte block; WriteDIB gives 10,
    // as for a null handle, and writes nothing.
    const HGLOBAL block = platform::GlobalAlloc(64);
    std::memcpy(platform::GlobalLock(block), &huge, sizeof huge);
    platform::GlobalUnlock(block);
    const std::string path = m_dir.filePath("huge.bmp").toStdString();
    {
        CFile out;
        QVERIFY(out.Open(path.c_str(), CFile::modeWrite | CFile::modeCreate));
        QCOMPARE(dib.WriteDIB(&out, block), 10);
    }
    // The block stays with this slot, which frees it.
    platform::GlobalFree(block);
    QVERIFY(ReadTestFile(path).empty());
}

void TestDibCodec::loadFileThatIsMissing() {
    _TDIB dib;
    QCOMPARE(LoadBytes(dib, m_dir, WindowsBitmap({}, {}, Bytes(4, 1)), nullptr), 0);
    // A missing file gives 8 and leaves no bitmap from the earlier load.
    QCOMPARE(dib.LoadFile(m_dir.filePath("missing.bmp").toLocal8Bit().constData()), 8);
    QVERIFY(!dib.m_hDIB);
}

QTEST_GUILESS_MAIN(TestDibCodec)
#include "tst_dib_codec.moc"
