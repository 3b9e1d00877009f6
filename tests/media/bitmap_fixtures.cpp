/*
 * Builds bitmap files in memory as byte vectors for tests. ByteWriter appends little-endian
 * integers, raw text and byte runs; WindowsBitmap and Os2Bitmap use it to lay out the 14-byte file
 * header, the info header, the colour table and the pixels, and BitmapArray chains finished files
 * behind "BA" headers. SeedBitmaps returns small well-formed files across header sizes and
 * compressions. OverflowingBitmaps returns headers whose dimensions push size arithmetic past
 * integer ranges, although only 64 pixel bytes follow. Bgr24Block writes a bottom-up 24-bit header
 * and pixels into a platform global block.
 */
#include "bitmap_fixtures.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Keeps only the low 8 bits of value.
ByteWriter& ByteWriter::u8(unsigned value) {
    m_bytes.push_back(static_cast<uint8_t>(value));
    return *this;
}

// Low byte first: 0x1234 gives 34 12.
ByteWriter& ByteWriter::u16(unsigned value) {
    return u8(value & 0xff).u8(value >> 8 & 0xff);
}

// Low half first, so 0x11223344 gives 44 33 22 11.
ByteWriter& ByteWriter::u32(uint32_t value) {
    return u16(value & 0xffff).u16(value >> 16);
}

// Writes the characters without a terminating zero, so "BM" adds exactly two bytes.
ByteWriter& ByteWriter::text(const char* signature) {
    for (std::size_t i = 0; i < std::strlen(signature); ++i)
        u8(static_cast<uint8_t>(signature[i]));
    return *this;
}

ByteWriter& ByteWriter::bytes(const Bytes& more) {
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return *this;
}

ByteWriter& ByteWriter::zeros(std::size_t count) {
    m_bytes.insert(m_bytes.end(), count, 0);
    return *this;
}

// Writes the info header fields in order, with the image size taken from pixels.size() rather than
// from h, then four masks and 8 zero bytes, 64 bytes in all.
Bytes WindowsBitmap(const InfoHeader& h, const Bytes& table, const Bytes& pixels) {
    ByteWriter info;
    info.u32(h.size)
        .u32(static_cast<uint32_t>(h.width))
        .u32(static_cast<uint32_t>(h.height))
        .u16(h.planes)
        .u16(h.bitCount)
        .u32(h.compression)
        .u32(static_cast<uint32_t>(pixels.size()))
        .u32(h.xPels)
        .u32(h.yPels)
        .u32(h.colorsUsed)
        .u32(0)
        .u32(h.masks[0])
        .u32(h.masks[1])
        .u32(h.masks[2])
        .u32(h.masks[3])
        .zeros(8);
    Bytes infoBytes = info.result();
    // Cutting to h.size decides which fields exist: 16 keeps size, width, height, planes and bit
    // count; 40 stops before the masks; 52 keeps three masks and 56 all four; sizes above 64 are
    // padded with zeros.
    infoBytes.resize(h.size);
    // Pixels start after the 14-byte file header, the info header and the table; for example, a
    // 40-byte header with a 16-byte table gives 70.
    const auto bitsPos = static_cast<uint32_t>(14 + h.size + table.size());
    ByteWriter file;
    // File header: signature, total file size, two zero reserved words, then the pixel offset.
    file.text("BM").u32(static_cast<uint32_t>(bitsPos + pixels.size())).u16(0).u16(0).u32(bitsPos);
    return file.bytes(infoBytes).bytes(table).bytes(pixels).result();
}

Bytes Os2Bitmap(unsigned width, unsigned height, unsigned bitCount, const Bytes& table,
                const Bytes& pixels) {
    // The OS/2 header is 12 bytes, so pixels begin at 14 + 12 + table size.
    const auto bitsPos = static_cast<uint32_t>(26 + table.size());
    ByteWriter file;
    file.text("BM").u32(static_cast<uint32_t>(bitsPos + pixels.size())).u16(0).u16(0).u32(bitsPos);
    // Width and height are written as 16 bits each, so values above 65535 lose their high bits.
    file.u32(12).u16(width).u16(height).u16(1).u16(bitCount);
    return file.bytes(table).bytes(pixels).result();
}

Bytes BitmapArray(const std::vector<Bytes>& files) {
    ByteWriter array;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto start = static_cast<uint32_t>(array.size());
        // Offset of the next "BA" header, counted from the array start, or 0 for the last; a
        // 78-byte first file at 0 puts the next header at 92.
        const auto next =
            static_cast<uint32_t>(i + 1 < files.size() ? start + 14 + files[i].size() : 0);
        // Each element header is 14 bytes: signature, header size, next offset and two zero words.
        array.text("BA").u32(14).u32(next).u16(0).u16(0);
        Bytes file = files[i];
        // The pixel position of a file inside an array counts from the
        // start of the array.
        uint32_t bitsPos = 0;
        // Bytes 10 to 13 hold the pixel offset written by the file builders, so each file must be
        // at least 14 bytes long.
        std::memcpy(&bitsPos, file.data() + 10, 4);
        bitsPos += start + 14;
        std::memcpy(file.data() + 10, &bitsPos, 4);
        array.bytes(file);
    }
    return array.result();
}

Bytes GreyishTable(unsigned count) {
    ByteWriter table;
    for (unsigned i = 0; i < count; ++i)
        table.u8(i).u8(2 * i).u8(3 * i).u8(0);
    return table.result();
}

HGLOBAL Bgr24Block(int width, int height, const std::function<uint32_t(int, int)>& rgb) {
    // Rows are padded to a multiple of 4 bytes: width 3 needs 9 bytes and gets a stride of 12.
    const int stride = (24 * width + 31) / 32 * 4;
    // The block holds the 40-byte header followed by stride times height pixel bytes.
    HGLOBAL block = platform::GlobalAlloc(static_cast<std::size_t>(40 + stride * height));
    auto* bytes = static_cast<BYTE*>(platform::GlobalLock(block));
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = static_cast<DWORD>(stride * height);
    std::memcpy(bytes, &header, sizeof header);
    for (int y = 0; y < height; ++y) {
        // A positive height means bottom-up rows, so y = 0 lands in the last stored row.
        BYTE* row = bytes + 40 + (height - 1 - y) * stride;
        for (int x = 0; x < width; ++x) {
            const uint32_t colour = rgb(x, y);
            // colour is 0xRRGGBB; its low byte is blue and is stored first.
            row[3 * x] = static_cast<BYTE>(colour);
            row[3 * x + 1] = static_cast<BYTE>(colour >> 8);
            row[3 * x + 2] = static_cast<BYTE>(colour >> 16);
        }
    }
    // The block is returned unlocked.
    platform::GlobalUnlock(block);
    return block;
}

std::vector<std::pair<std::string, Bytes>> SeedBitmaps() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    InfoHeader rgb{.width = 3, .height = 2};
    seeds.emplace_back("win24.bmp", WindowsBitmap(rgb, {}, Bytes(24, 0x5a)));
    InfoHeader pal8{.width = 3, .height = 2, .bitCount = 8, .colorsUsed = 4};
    // 3 pixels of 8 bits fill 3 bytes, padded to 4 per row, so two rows need 8 bytes.
    seeds.emplace_back("win8.bmp", WindowsBitmap(pal8, GreyishTable(4), {0, 1, 2, 0, 3, 2, 1, 0}));
    InfoHeader mono{.width = 9, .height = 2, .bitCount = 1};
    // Width 9 at 1 bit needs 2 bytes, padded to 4, so two rows take 8.
    seeds.emplace_back("win1.bmp", WindowsBitmap(mono, GreyishTable(2), Bytes(8, 0xa5)));
    InfoHeader fields{.width = 2, .height = 2, .bitCount = 16, .compression = 3};
    ByteWriter masks;
    // The three 16-bit masks are passed as the table, so they follow the info header directly.
    masks.u32(0xf800).u32(0x07e0).u32(0x001f);
    seeds.emplace_back("win16bitfields.bmp", WindowsBitmap(fields, masks.result(), Bytes(8, 0x3c)));
    InfoHeader rle8{.width = 5, .height = 3, .bitCount = 8, .compression = 1, .colorsUsed = 4};
    seeds.emplace_back("rle8.bmp",
                       WindowsBitmap(rle8, GreyishTable(4),
                                     {3, 1, 0, 3, 1, 2, 3, 0, 0, 0, 0, 2, 1, 1, 2, 3, 0, 0, 0, 1}));
    InfoHeader rle4{.width = 9, .height = 2, .bitCount = 4, .compression = 2, .colorsUsed = 16};
    seeds.emplace_back("rle4.bmp", WindowsBitmap(rle4, GreyishTable(16),
                                                 {9, 0x12, 0, 0, 0, 5, 0x34, 0x56, 0x70, 0, 0, 1}));
    // The OS/2 table is 48 bytes, three per entry for 16 colours.
    seeds.emplace_back("os2_4.bmp", Os2Bitmap(3, 2, 4, Bytes(48, 0x11), Bytes(8, 0x12)));
    InfoHeader os2v2{.size = 64, .width = 2, .height = 2, .bitCount = 8, .colorsUsed = 2};
    seeds.emplace_back("os2v2_8.bmp", WindowsBitmap(os2v2, GreyishTable(2), Bytes(8, 1)));
    // 52- and 56-byte headers carry the masks inside the header, so no table is passed.
    InfoHeader v2{.size = 52,
                  .width = 2,
                  .height = 2,
                  .bitCount = 16,
                  .compression = 3,
                  .masks = {0x7c00, 0x03e0, 0x001f}};
    seeds.emplace_back("v2_16bitfields.bmp", WindowsBitmap(v2, {}, Bytes(8, 0x3c)));
    InfoHeader v3{.size = 56,
                  .width = 2,
                  .height = 1,
                  .bitCount = 32,
                  .compression = 3,
                  .masks = {0xff0000, 0xff00, 0xff, 0xff000000}};
    seeds.emplace_back("v3_32bitfields.bmp", WindowsBitmap(v3, {}, Bytes(8, 0x81)));
    seeds.emplace_back("os2v2_16byte_24.bmp",
                       WindowsBitmap({.size = 16, .width = 2, .height = 2}, {}, Bytes(16, 9)));
    // Joins one Windows and one OS/2 file, so both pixel offsets get rebased.
    seeds.emplace_back("array.bmp", BitmapArray({WindowsBitmap(rgb, {}, Bytes(24, 0x11)),
                                                 Os2Bitmap(3, 2, 24, {}, Bytes(24, 0x22))}));
    return seeds;
}

std::vector<std::pair<std::string, Bytes>> OverflowingBitmaps() {
    std::vector<std::pair<std::string, Bytes>> files;
    const Bytes pixels(64, 0x11);
    const auto add = [&](const std::string& name, const InfoHeader& h) {
        // Depths of 8 bits or fewer get a full table of 2^bitCount entries; larger depths get
        // none.
        files.emplace_back(
            name, WindowsBitmap(h, GreyishTable(h.bitCount <= 8 ? 1u << h.bitCount : 0), pixels));
    };
    // The two reported: a 32-bit size that wraps to a few bytes, and a
    // 24-bit one that wraps 64-bit arithmetic.
    add("32 bits 2013265921 x 2147483647",
        {.width = 2013265921, .height = INT32_MAX, .bitCount = 32});
    add("24 bits 2147483647 x 2147483647", {.width = INT32_MAX, .height = INT32_MAX});

    // Each of the ten depth and compression pairs below adds four files.
    struct Kind {
        unsigned bitCount;
        uint32_t compression;
    };
    const Kind kinds[] = {{1, 0},  {4, 0},  {4, 2},  {8, 0},  {8, 1},
                          {16, 0}, {16, 3}, {24, 0}, {32, 0}, {32, 3}};
    for (const Kind& kind : kinds) {
        const std::string name = std::to_string(kind.bitCount) + " bits, compression " +
                                 std::to_string(kind.compression);
        const InfoHeader base{.bitCount = kind.bitCount, .compression = kind.compression};
        const auto with = [&](int32_t width, int32_t height) {
            InfoHeader h = base;
            h.width = width;
            h.height = height;
            return h;
        };
        add(name + ", 2147483647 square", with(INT32_MAX, INT32_MAX));
        add(name + ", height 2147483647", with(1000, INT32_MAX));
        // Widths whose bits a row wrap 32 bits to almost nothing.
        const auto wrapping = static_cast<int32_t>(std::min<uint64_t>(
            ((uint64_t{1} << 32) + kind.bitCount - 1) / kind.bitCount, INT32_MAX));
        // For 24 bits the width is 178956971, whose 4294967304 row bits wrap to 8; for 1 bit the
        // quotient exceeds INT32_MAX and is capped there.
        add(name + ", row bits wrapping 32 bits", with(wrapping, 65536));
        // One row more than the block limit allows.
        const int64_t stride = (int64_t{kind.bitCount} * 1000 + 31) / 32 * 4;
        const int64_t table = kind.bitCount <= 8 ? 4 << kind.bitCount : 0;
        const int64_t masks = kind.compression == 3 ? 12 : 0;
        const int64_t rows = (int64_t{INT32_MAX} - 40 - masks - table) / stride + 1;
        add(name + ", one row past the limit", with(1000, static_cast<int32_t>(rows)));
    }
    // The other header kinds.
    add("16-byte header, 2147483647 square",
        {.size = 16, .width = INT32_MAX, .height = INT32_MAX, .bitCount = 32});
    add("52-byte header, bit fields",
        {.size = 52, .width = INT32_MAX, .height = 3, .bitCount = 32, .compression = 3});
    add("56-byte header, bit fields",
        {.size = 56, .width = 2013265921, .height = INT32_MAX, .bitCount = 32, .compression = 3});
    add("64-byte header, 8 bits", {.size = 64, .width = 65536, .height = 65536, .bitCount = 8});
    // The OS/2 header's 16-bit fields top out at 65535.
    files.emplace_back("OS/2 header 65535 x 65535, 24 bits",
                       Os2Bitmap(65535, 65535, 24, {}, pixels));
    // The array rebases the pixel offset of a file whose header claims the largest 24-bit square.
    files.emplace_back(
        "bitmap array, 24 bits 2147483647 square",
        BitmapArray({WindowsBitmap({.width = INT32_MAX, .height = INT32_MAX}, {}, pixels)}));
    return files;
}
