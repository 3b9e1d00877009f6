#pragma once
// Bitmap files described field by field: the structure-aware input of the
// bitmap fuzz target, so that mutations land on header fields and on the
// values where size arithmetic breaks, instead of on random bytes.
//
// A recipe is
//   byte 0       the header kind: an index into kHeaderKinds
//   then         width, height, planes, bit count, compression, colours
//                used, colour-table entries written, a shift of the pixel
//                position, and the red, green, blue and alpha masks, each
//                as one value (below)
//   then         how often the pixel data repeats: one byte, once unless it
//                is kRepeatLiteral, then the next 3 bytes, little-endian
//   the rest     the pixel data
// A value is one selector byte: below five times the number of boundary
// values (BoundaryValues) it picks one of them, so that most selectors do;
// kLiteral takes the next 4 bytes, little-endian; any other selector is a
// small number (counted from the first selector past the boundary values).
// Missing bytes read as 0.

#include "bitmap_fixtures.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dib_recipe {

// Info header sizes; 0 is an OS/2 bitmap array around a 40-byte header.
constexpr std::array<uint32_t, 10> kHeaderKinds{40, 12, 16, 52, 56, 64, 0, 24, 42, 46};
constexpr uint8_t kLiteral = 0xff;
// Few mutations repeat the pixel data: long data makes slow runs.
constexpr uint8_t kRepeatLiteral = 0xff;
// The pixel data is repeated up to this size, so that a short input can
// describe pictures of up to 4 MiB from run-length data, which the reader
// takes from 1/256 of their size beyond 1 MiB ...
constexpr std::size_t kPixelBytes = std::size_t{1} << 14;
// ... and, for a larger picture, up to the 1/256 of its size the reader asks
// of such data: the megabyte a huge run-length row needs. Long data is slow
// to decode and huge pictures to allocate, so only a picture that needs it
// gets it; this also keeps every block the reader may allocate for it well
// below 1 GiB.
constexpr std::size_t kMaxPixelBytes = (std::size_t{1} << 20) + 4096;

// Where sizes break: small counts, the bit counts, the edges of 8, 16, 24
// and 32 bits, the widths where rows of 32, 24, 8 or 4 bits a pixel pass 32
// bits (2^27 + 1 of them makes 32 bits wrap to 32), and the signed and
// unsigned extremes.
inline const std::vector<uint32_t>& BoundaryValues() {
    static const std::vector<uint32_t> values{
        0,          1,          2,          3,          4,          7,          8,
        15,         16,         17,         24,         31,         32,         33,
        255,        256,        257,        0x7fff,     0x8000,     0xffff,     0x10000,
        0x10001,    0xffffff,   0x1000000,  0x0aaaaaab, 0x08000001, 0x10000000, 0x20000000,
        0x3fffffff, 0x40000000, 0x40000001, 0x78000001, 0x7ffffffe, 0x7fffffff, 0x80000000,
        0x80000001, 0xfffffffe, 0xffffffff};
    return values;
}

// Each boundary value has this many selectors.
constexpr std::size_t kCopies = 5;

struct Recipe {
    uint32_t kind = 40; // an entry of kHeaderKinds
    InfoHeader header;  // its size comes from the kind
    uint32_t tableEntries = 0;
    uint32_t bitsShift = 0; // added to the pixel position
    uint32_t repeat = 1;
    Bytes pixels;
};

class Reader {
public:
    Reader(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    uint8_t byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint32_t value() {
        const uint8_t selector = byte();
        const auto& boundary = BoundaryValues();
        if (selector < kCopies * boundary.size())
            return boundary[selector % boundary.size()];
        if (selector != kLiteral)
            return selector - static_cast<uint32_t>(kCopies * boundary.size());
        uint32_t literal = 0;
        for (int i = 0; i < 4; ++i)
            literal |= uint32_t{byte()} << 8 * i;
        return literal;
    }
    Bytes rest() const { return m_pos < m_size ? Bytes(m_data + m_pos, m_data + m_size) : Bytes{}; }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

inline Recipe Decode(const uint8_t* data, std::size_t size) {
    Reader in(data, size);
    Recipe r;
    r.kind = kHeaderKinds[in.byte() % kHeaderKinds.size()];
    InfoHeader& h = r.header;
    h.width = static_cast<int32_t>(in.value());
    h.height = static_cast<int32_t>(in.value());
    for (uint32_t* field :
         {&h.planes, &h.bitCount, &h.compression, &h.colorsUsed, &r.tableEntries, &r.bitsShift})
        *field = in.value();
    for (uint32_t& mask : h.masks)
        mask = in.value();
    if (in.byte() == kRepeatLiteral) {
        r.repeat = in.byte();
        r.repeat |= uint32_t{in.byte()} << 8;
        r.repeat |= uint32_t{in.byte()} << 16;
    }
    r.pixels = in.rest();
    return r;
}

inline void PutValue(ByteWriter& out, uint32_t v) {
    const auto& boundary = BoundaryValues();
    const auto found = std::find(boundary.begin(), boundary.end(), v);
    if (found != boundary.end())
        out.u8(static_cast<uint32_t>(found - boundary.begin()));
    else if (v + kCopies * boundary.size() < kLiteral)
        out.u8(v + static_cast<uint32_t>(kCopies * boundary.size()));
    else
        out.u8(kLiteral).u32(v);
}

// The fuzz input that decodes to `r`.
inline Bytes Encode(const Recipe& r) {
    ByteWriter out;
    const auto kind = std::find(kHeaderKinds.begin(), kHeaderKinds.end(), r.kind);
    out.u8(static_cast<uint32_t>(kind - kHeaderKinds.begin()));
    const InfoHeader& h = r.header;
    for (uint32_t field :
         {static_cast<uint32_t>(h.width), static_cast<uint32_t>(h.height), h.planes, h.bitCount,
          h.compression, h.colorsUsed, r.tableEntries, r.bitsShift})
        PutValue(out, field);
    for (uint32_t mask : h.masks)
        PutValue(out, mask);
    if (r.repeat <= 1)
        out.u8(0);
    else
        out.u8(kRepeatLiteral).u8(r.repeat & 0xff).u16(r.repeat >> 8);
    return out.bytes(r.pixels).result();
}

// The recipe's own mutation: one field, or the header kind, set to another
// boundary value or moved by one. Sizes overflow where two or three fields
// are large at once; a field at a time, the fuzzer gets there in a few
// steps, where a random byte seldom turns a selector into one that matters.
template <typename Random> void MutateField(Recipe& r, Random& random) {
    InfoHeader& h = r.header;
    std::array<uint32_t, 12> fields{static_cast<uint32_t>(h.width),
                                    static_cast<uint32_t>(h.height),
                                    h.planes,
                                    h.bitCount,
                                    h.compression,
                                    h.colorsUsed,
                                    r.tableEntries,
                                    r.bitsShift,
                                    h.masks[0],
                                    h.masks[1],
                                    h.masks[2],
                                    h.masks[3]};
    const std::size_t which = random() % (fields.size() + 1);
    if (which == fields.size()) {
        r.kind = kHeaderKinds[random() % kHeaderKinds.size()];
        return;
    }
    const auto& boundary = BoundaryValues();
    uint32_t& field = fields[which];
    switch (random() % 4) {
    case 0:
        ++field;
        break;
    case 1:
        --field;
        break;
    default:
        field = boundary[random() % boundary.size()];
    }
    h.width = static_cast<int32_t>(fields[0]);
    h.height = static_cast<int32_t>(fields[1]);
    h.planes = fields[2];
    h.bitCount = fields[3];
    h.compression = fields[4];
    h.colorsUsed = fields[5];
    r.tableEntries = fields[6];
    r.bitsShift = fields[7];
    std::copy(fields.begin() + 8, fields.end(), h.masks);
}

// How long the repeated pixel data of a picture with this header may be.
inline std::size_t PixelBytesLimit(const InfoHeader& h) {
    const uint64_t rowBits = uint64_t{h.bitCount & 0xffff} * static_cast<uint32_t>(h.width) + 31;
    uint64_t imageSize = 0;
    if (__builtin_mul_overflow(rowBits / 32 * 4, static_cast<uint32_t>(h.height), &imageSize))
        return kMaxPixelBytes;
    const uint64_t needed = imageSize / 256 + (imageSize % 256 != 0 ? 1 : 0);
    return static_cast<std::size_t>(std::clamp<uint64_t>(needed, kPixelBytes, kMaxPixelBytes));
}

// The bitmap file the recipe describes.
inline Bytes File(const Recipe& r) {
    InfoHeader h = r.header;
    h.size = r.kind == 0 ? 40 : r.kind;
    // A 40-byte header with bit fields is followed by three masks.
    ByteWriter table;
    if (h.size == 40 && h.compression == 3)
        table.u32(h.masks[0]).u32(h.masks[1]).u32(h.masks[2]);
    const unsigned entrySize = h.size == 12 ? 3 : 4;
    for (unsigned i = 0; i < std::min<uint32_t>(r.tableEntries, 256); ++i)
        for (unsigned b = 0; b < entrySize; ++b)
            table.u8(i * (b + 1));
    Bytes file = h.size == 12
                     ? Os2Bitmap(static_cast<unsigned>(h.width), static_cast<unsigned>(h.height),
                                 h.bitCount, table.result(), r.pixels)
                     : WindowsBitmap(h, table.result(), r.pixels);
    // The pixel data `repeat` times over, as many whole copies as fit, built
    // in place: the file size field keeps counting one copy, as the reader
    // ignores it.
    const std::size_t once = r.pixels.size();
    const std::size_t copies =
        once == 0 ? 1
                  : std::min<std::size_t>(std::max<uint32_t>(r.repeat, 1),
                                          std::max(PixelBytesLimit(h), once) / once);
    const std::size_t start = file.size() - once;
    file.resize(start + copies * once);
    for (std::size_t done = once; done < copies * once;) {
        const std::size_t more = std::min(done, copies * once - done);
        std::memcpy(file.data() + start + done, file.data() + start, more);
        done += more;
    }
    if (h.size == 12) {
        // The OS/2 header's planes field as the recipe has it.
        file[22] = static_cast<uint8_t>(h.planes);
        file[23] = static_cast<uint8_t>(h.planes >> 8);
    }
    uint32_t bitsPos = 0;
    std::memcpy(&bitsPos, file.data() + 10, 4);
    bitsPos += r.bitsShift;
    std::memcpy(file.data() + 10, &bitsPos, 4);
    if (r.kind == 0)
        return BitmapArray({file});
    return file;
}

} // namespace dib_recipe
