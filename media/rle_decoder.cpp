#include "media/rle_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

bool RleByteReader::Next(BYTE& value) {
    if (m_nPos == m_nCount) {
        m_nCount = m_file.Read(m_buffer.data(), kPieceSize);
        m_nPos = 0;
        if (m_nCount == 0)
            return false;
    }
    value = m_buffer[m_nPos++];
    return true;
}

namespace {

// The escape codes that follow a zero count.
constexpr BYTE kEndOfLine = 0;
constexpr BYTE kEndOfBitmap = 1;
constexpr BYTE kDelta = 2;

// Position in the pixel area, in pixels along the row and rows from the
// bottom. The x position may pass the row's end; such pixels are dropped.
struct Cursor {
    std::size_t x = 0;
    std::size_t y = 0;
};

// Zeroes `count` bytes from byte offset `from`, clipped to the area.
void ZeroSpan(BYTE* pBits, std::size_t imageSize, std::size_t from, std::size_t count) {
    if (from >= imageSize)
        return;
    std::memset(pBits + from, 0, std::min(count, imageSize - from));
}

class Rle8Writer {
public:
    Rle8Writer(BYTE* pBits, std::size_t rowLength, std::size_t imageSize)
        : m_pBits(pBits), m_nRow(rowLength), m_nSize(imageSize) {}

    bool Done() const { return m_nRow == 0 || m_at.y >= m_nSize / m_nRow; }
    void Run(BYTE count, BYTE value) {
        if (m_at.x < m_nRow)
            std::memset(m_pBits + m_at.y * m_nRow + m_at.x, value,
                        std::min<std::size_t>(count, m_nRow - m_at.x));
        m_at.x += count;
    }
    bool Absolute(RleByteReader& reader, BYTE count) {
        BYTE pixel = 0;
        for (int i = 0; i < count; ++i) {
            if (!reader.Next(pixel))
                return false;
            Put(pixel);
        }
        // Runs keep to 16-bit boundaries.
        return count % 2 == 0 || reader.Next(pixel);
    }
    void EndOfLine() {
        if (m_at.x < m_nRow)
            ZeroSpan(m_pBits, m_nSize, m_at.y * m_nRow + m_at.x, m_nRow - m_at.x);
        m_at = {0, m_at.y + 1};
    }
    void EndOfBitmap() {
        const std::size_t from = m_at.y * m_nRow + std::min(m_at.x, m_nRow);
        ZeroSpan(m_pBits, m_nSize, from, m_nSize);
    }
    void Move(BYTE dx, BYTE dy) {
        const std::size_t from = m_at.y * m_nRow + std::min(m_at.x, m_nRow);
        ZeroSpan(m_pBits, m_nSize, from, dy * m_nRow + dx);
        m_at = {m_at.x + dx, m_at.y + dy};
    }

private:
    void Put(BYTE value) {
        if (m_at.x < m_nRow)
            m_pBits[m_at.y * m_nRow + m_at.x] = value;
        ++m_at.x;
    }

    BYTE* m_pBits;
    std::size_t m_nRow;
    std::size_t m_nSize;
    Cursor m_at;
};

// Two pixels a byte, the left one in the high nibble. The area is zeroed
// before decoding, so pixels passed over stay 0.
class Rle4Writer {
public:
    Rle4Writer(BYTE* pBits, std::size_t rowLength, std::size_t imageSize)
        : m_pBits(pBits), m_nRow(rowLength), m_nSize(imageSize) {
        std::memset(pBits, 0, imageSize);
    }

    bool Done() const { return m_nRow == 0 || m_at.y >= m_nSize / m_nRow; }
    void Run(BYTE count, BYTE value) {
        BYTE first = High(value);
        BYTE second = Low(value);
        int left = count;
        if (m_at.x % 2 == 1 && left > 0) {
            Put(first);
            std::swap(first, second);
            --left;
        }
        // Whole bytes at once: long rows are made of long runs.
        const std::size_t at = m_at.x / 2;
        if (at < m_nRow) {
            const std::size_t bytes = std::min<std::size_t>(left / 2, m_nRow - at);
            std::memset(m_pBits + m_at.y * m_nRow + at, first << 4 | second, bytes);
            m_at.x += 2 * bytes;
            left -= static_cast<int>(2 * bytes);
        }
        for (int i = 0; i < left; ++i)
            Put(i % 2 == 0 ? first : second);
    }
    bool Absolute(RleByteReader& reader, BYTE count) {
        BYTE packed = 0;
        for (int i = 0; i < count; ++i) {
            if (i % 2 == 0 && !reader.Next(packed))
                return false;
            Put(i % 2 == 0 ? High(packed) : Low(packed));
        }
        const int bytes = (count + 1) / 2;
        return bytes % 2 == 0 || reader.Next(packed);
    }
    void EndOfLine() { m_at = {0, m_at.y + 1}; }
    void EndOfBitmap() {}
    void Move(BYTE dx, BYTE dy) { m_at = {m_at.x + dx, m_at.y + dy}; }

private:
    static BYTE High(BYTE value) { return static_cast<BYTE>(value >> 4); }
    static BYTE Low(BYTE value) { return static_cast<BYTE>(value & 0x0f); }
    void Put(BYTE nibble) {
        if (m_at.x / 2 < m_nRow) {
            BYTE& target = m_pBits[m_at.y * m_nRow + m_at.x / 2];
            target = (m_at.x % 2 == 0) ? static_cast<BYTE>((target & 0x0f) | (nibble << 4))
                                       : static_cast<BYTE>((target & 0xf0) | nibble);
        }
        ++m_at.x;
    }

    BYTE* m_pBits;
    std::size_t m_nRow;
    std::size_t m_nSize;
    Cursor m_at;
};

// The stream of (count, value) pairs and escape codes, the same for both.
template <typename Writer> void Decode(RleByteReader& reader, Writer out) {
    BYTE count = 0;
    BYTE value = 0;
    while (!out.Done() && reader.Next(count) && reader.Next(value)) {
        if (count > 0) {
            out.Run(count, value);
        } else if (value == kEndOfLine) {
            out.EndOfLine();
        } else if (value == kEndOfBitmap) {
            out.EndOfBitmap();
            return;
        } else if (value == kDelta) {
            BYTE dx = 0;
            BYTE dy = 0;
            if (!reader.Next(dx) || !reader.Next(dy))
                return;
            out.Move(dx, dy);
        } else if (!out.Absolute(reader, value)) {
            return;
        }
    }
}

} // namespace

void DecodeRle8(RleByteReader& reader, BYTE* pBits, std::size_t rowLength, std::size_t imageSize) {
    Decode(reader, Rle8Writer(pBits, rowLength, imageSize));
}

void DecodeRle4(RleByteReader& reader, BYTE* pBits, std::size_t rowLength, std::size_t imageSize) {
    Decode(reader, Rle4Writer(pBits, rowLength, imageSize));
}
