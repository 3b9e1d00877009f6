#pragma once

#include "media/dib_types.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Bitmap files built byte by byte, for the codec tests and the fuzzing seeds.
using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    ByteWriter& u8(unsigned value);
    ByteWriter& u16(unsigned value);
    ByteWriter& u32(uint32_t value);
    ByteWriter& text(const char* signature);
    ByteWriter& bytes(const Bytes& more);
    ByteWriter& zeros(std::size_t count);
    std::size_t size() const { return m_bytes.size(); }
    const Bytes& result() const { return m_bytes; }

private:
    Bytes m_bytes;
};

// Header fields of a bitmap file with a Windows or OS/2 2.x info header.
struct InfoHeader {
    uint32_t size = 40;
    int32_t width = 1;
    int32_t height = 1;
    unsigned planes = 1;
    unsigned bitCount = 24;
    uint32_t compression = 0;
    uint32_t xPels = 0;
    uint32_t yPels = 0;
    uint32_t colorsUsed = 0;
    // Red, green, blue and alpha masks: inside the header from offset 40, so
    // only headers of 52 bytes and more hold them.
    uint32_t masks[4] = {};
};

// "BM" file header, info header (cut to its size), then `table` and `pixels`;
// the pixel position points right after the table.
Bytes WindowsBitmap(const InfoHeader& header, const Bytes& table, const Bytes& pixels);

// "BM" file header, 12-byte header, 3-byte colour entries, pixels.
Bytes Os2Bitmap(unsigned width, unsigned height, unsigned bitCount, const Bytes& table,
                const Bytes& pixels);

// An OS/2 bitmap array of the given bitmap files, linked in order; each
// element's positions are made absolute.
Bytes BitmapArray(const std::vector<Bytes>& files);

// A 4-byte colour table of `count` entries: entry i = (i, 2i, 3i, 0).
Bytes GreyishTable(unsigned count);

// A packed-DIB block of a 24-bit picture whose pixel (x, y), y counted from
// the top, has the colour `rgb(x, y)` (0xRRGGBB; higher bits are ignored).
HGLOBAL Bgr24Block(int width, int height, const std::function<uint32_t(int, int)>& rgb);

// Named files that show the reader's main paths, for fuzzing seeds.
std::vector<std::pair<std::string, Bytes>> SeedBitmaps();

// Named files whose headers describe a block beyond the 32-bit limit, of
// every header kind, bit count and compression, with a few pixel bytes:
// among them headers whose sizes wrap in 32 or in 64 bits.
std::vector<std::pair<std::string, Bytes>> OverflowingBitmaps();
