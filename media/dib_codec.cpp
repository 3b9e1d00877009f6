// The codec operations of _TDIB: reading Windows and OS/2 bitmap files and
// writing a packed-DIB block out as a bitmap file.
#include "media/dib.h"

#include "media/dib_errors.h"
#include "media/dib_options.h"
#include "media/rle_decoder.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr unsigned kMaxInfoHeaderSize = 64;

uint16_t Word(const BYTE* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

uint32_t Dword(const BYTE* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool ReadSignature(CFile* pFile, const char* signature) {
    char bytes[2] = {};
    return pFile->Read(bytes, 2) == 2 && bytes[0] == signature[0] && bytes[1] == signature[1];
}

uint32_t ReadDword(CFile* pFile) {
    BYTE bytes[4] = {};
    pFile->Read(bytes, 4);
    return Dword(bytes);
}

// Colour-table entries a picture of this bit count can use: all its pixel
// values, and at most 256 (the table a picture of more bits may carry to
// help palette displays).
int64_t MaxColors(WORD bitCount) {
    return bitCount < 8 ? int64_t{1} << bitCount : 256;
}

bool AcceptedHeaderSize(uint32_t size) {
    return size == 12 || (size >= 16 && size <= kMaxInfoHeaderSize && size % 4 == 0) ||
           size == 42 || size == 46;
}

// Steps from the first element of a bitmap array to element `index`; the
// stream is then at that element's position + 2. Links must lead forward, so
// a looping array ends instead of hanging.
int SkipArrayElements(CFile* pFile, long index) {
    uint64_t element = 0;
    for (long i = 0; i < index; ++i) {
        ReadDword(pFile); // size of the element header
        const uint32_t next = ReadDword(pFile);
        if (next == 0 || next <= element)
            return DIB_ERR_NO_ELEMENT;
        element = next;
        pFile->Seek(next, CFile::begin);
        if (!ReadSignature(pFile, "BA"))
            return DIB_ERR_NOT_BITMAP;
    }
    return DIB_OK;
}

} // namespace

int _TDIB::ReadHeader(CFile* pFile, const char* pszOptions) {
    const DibOptions options = ParseDibOptions(pszOptions);
    m_bInvertPalette = options.invertPalette;
    m_bInvertBits = options.invertBits;

    pFile->Seek(0, CFile::begin);
    char signature[2] = {};
    pFile->Read(signature, 2);
    if (signature[0] == 'B' && signature[1] == 'A') {
        if (const int error = SkipArrayElements(pFile, options.arrayIndex))
            return error;
        pFile->Seek(12, CFile::current);
        signature[0] = signature[1] = 0;
        pFile->Read(signature, 2);
    }
    if (signature[0] != 'B' || signature[1] != 'M')
        return DIB_ERR_NOT_BITMAP;

    const uint64_t signaturePos = pFile->GetPosition() - 2;
    if (signaturePos > UINT32_MAX - kFileHeaderSize - kMaxInfoHeaderSize)
        return DIB_ERR_NOT_BITMAP;
    m_nFileHeaderPos = static_cast<uint32_t>(signaturePos);
    BYTE fileHeader[12] = {}; // after the signature: size, two reserved words, pixel position
    pFile->Read(fileHeader, sizeof fileHeader);
    m_nBitsPos = Dword(fileHeader + 8);
    const uint32_t headerSize = ReadDword(pFile);
    if (!AcceptedHeaderSize(headerSize))
        return DIB_ERR_NOT_BITMAP;
    m_nHeaderSize = static_cast<int32_t>(headerSize);

    BYTE header[kMaxInfoHeaderSize] = {}; // fields from offset 4 on
    pFile->Read(header + 4, headerSize - 4);

    if (headerSize == 12) {
        const WORD width = Word(header + 4);
        const WORD height = Word(header + 6);
        const WORD planes = Word(header + 8);
        const WORD bitCount = Word(header + 10);
        if (width == 0 || height == 0)
            return DIB_ERR_SIZE;
        if (planes != 1)
            return DIB_ERR_PLANES;
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
            return DIB_ERR_BIT_COUNT;
        m_nWidth = width;
        m_nHeight = height;
        m_nBitCount = bitCount;
        m_bWinHeader = FALSE;
        m_nHeaderKind = 1;
        m_nColors = ColorsForBitCount(bitCount);
        m_nCompression = 0;
        m_bBitFields = FALSE;
        ComputeSizes();
        return DIB_OK;
    }

    const auto field = [&](unsigned offset, unsigned size) -> uint32_t {
        if (headerSize <= offset)
            return 0;
        return size == 2 ? Word(header + offset) : Dword(header + offset);
    };
    const auto width = static_cast<int32_t>(field(4, 4));
    const auto height = static_cast<int32_t>(field(8, 4));
    const auto planes = field(12, 2);
    const auto bitCount = static_cast<WORD>(field(14, 2));
    const auto compression = field(16, 4);
    const auto xPelsPerMeter = static_cast<int32_t>(field(24, 4));
    const auto yPelsPerMeter = static_cast<int32_t>(field(28, 4));
    int64_t colors = headerSize > 32 ? field(32, 4) : ColorsForBitCount(bitCount);
    if (colors == 0 && bitCount < 16)
        colors = int64_t{1} << bitCount;
    // A count beyond what the pixels can index keeps the entries they can:
    // the pixel position comes from the file header, so the surplus entries
    // are skipped unread.
    colors = std::min(colors, MaxColors(bitCount));

    // Top-down pictures (negative height) are not read: the block holds
    // bottom-up rows only.
    if (width <= 0 || height <= 0)
        return DIB_ERR_SIZE;
    if (planes != 1)
        return DIB_ERR_PLANES;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return DIB_ERR_BIT_COUNT;
    m_nWidth = width;
    m_nHeight = height;
    m_nBitCount = bitCount;
    m_bWinHeader = headerSize == 40;
    m_nHeaderKind = headerSize == 40 ? 2 : 0;
    m_nCompression = static_cast<int32_t>(compression);
    m_nXPelsPerMeter = xPelsPerMeter;
    m_nYPelsPerMeter = yPelsPerMeter;
    m_nColors = static_cast<int32_t>(colors);
    m_bBitFields = compression == BI_BITFIELDS;
    ComputeSizes();
    return DIB_OK;
}

int _TDIB::ReadPalette(CFile* pFile, RGBQUAD* pTable) {
    if (m_nBitCount == 16 || m_nBitCount == 24 || m_nBitCount == 32)
        return DIB_OK;
    if (m_nHeaderSize == 12) {
        pFile->Seek(int64_t{m_nFileHeaderPos} + 26, CFile::begin);
        for (int i = 0; i < m_nColors; ++i) {
            BYTE entry[3] = {};
            pFile->Read(entry, 3);
            pTable[i] = {entry[0], entry[1], entry[2], 0};
        }
    } else {
        // Windows and OS/2 2.x headers alike: 4-byte entries right after the
        // info header.
        pFile->Seek(int64_t{m_nFileHeaderPos} + 14 + m_nHeaderSize, CFile::begin);
        pFile->Read(pTable, static_cast<unsigned>(m_nPaletteSize));
    }
    if (m_nBitCount == 1 && m_bInvertPalette)
        std::swap(pTable[0], pTable[1]);
    return DIB_OK;
}

int _TDIB::ReadBits(CFile* pFile, BYTE* pBits) {
    pFile->Seek(m_nBitsPos, CFile::begin);
    const auto imageSize = static_cast<unsigned>(m_nImageSize);
    if (m_nHeaderSize == 12) {
        pFile->Read(pBits, imageSize);
    } else if (m_nCompression == BI_RGB || m_nCompression == BI_BITFIELDS) {
        if (pFile->Read(pBits, imageSize) < imageSize)
            return DIB_ERR_SHORT_BITS;
    } else if (m_nCompression == BI_RLE8 && m_nBitCount == 8) {
        RleByteReader reader(*pFile);
        DecodeRle8(reader, pBits, static_cast<std::size_t>(RowStride()), imageSize);
    } else if (m_nCompression == BI_RLE4 && m_nBitCount == 4) {
        RleByteReader reader(*pFile);
        DecodeRle4(reader, pBits, static_cast<std::size_t>(RowStride()), imageSize);
    } else {
        // Also run-length codes on a bit count they do not describe.
        return DIB_ERR_COMPRESSION;
    }
    if (m_bInvertBits) {
        for (unsigned i = 0; i < imageSize; ++i)
            pBits[i] = static_cast<BYTE>(~pBits[i]);
    }
    return DIB_OK;
}

int _TDIB::WriteDIB(CFile* pFile, HGLOBAL hDIB) {
    if (!hDIB)
        return DIB_ERR_NO_BLOCK;
    const std::size_t blockSize = platform::GlobalSize(hDIB);
    auto* block = static_cast<const BYTE*>(platform::GlobalLock(hDIB));
    if (!block || blockSize < sizeof(BITMAPINFOHEADER) || blockSize > UINT32_MAX - 14) {
        platform::GlobalUnlock(hDIB);
        return DIB_ERR_NO_BLOCK;
    }
    BITMAPINFOHEADER info;
    std::memcpy(&info, block, sizeof info);
    // The pixel position follows the header, the masks and the colour table
    // the block really holds, so that colour tables shorter than the bit
    // count allows and bit-field masks are not read as pixels. A header that
    // describes more than the block holds gives no file.
    const auto sizes = PackedDibSizes(info);
    const int64_t bitsPos =
        sizes ? 14 + int64_t{info.biSize} + sizes->masksSize + sizes->paletteSize : 0;
    if (!sizes || static_cast<std::size_t>(sizes->totalSize) > blockSize ||
        bitsPos > static_cast<int64_t>(14 + blockSize)) {
        platform::GlobalUnlock(hDIB);
        return DIB_ERR_NO_BLOCK;
    }

    BYTE fileHeader[14] = {'B', 'M'};
    const auto fileSize = static_cast<uint32_t>(14 + blockSize);
    const auto bitsPos32 = static_cast<uint32_t>(bitsPos);
    std::memcpy(fileHeader + 2, &fileSize, 4);
    std::memcpy(fileHeader + 10, &bitsPos32, 4);
    try {
        pFile->Write(fileHeader, sizeof fileHeader);
        pFile->Write(block, static_cast<unsigned>(blockSize));
    } catch (const platform::CFileException&) {
        platform::GlobalUnlock(hDIB);
        return DIB_ERR_WRITE;
    }
    platform::GlobalUnlock(hDIB);
    return DIB_OK;
}
