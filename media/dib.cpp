#include "media/dib.h"

#include "media/dib_errors.h"

#include <cstring>

namespace {

// Bit-field masks follow a 40-byte info header. The 52- and 56-byte headers
// are that header with the masks (and an alpha mask) appended, so the masks
// sit at the same place inside them; other headers are followed by them.
int64_t MasksPosition(uint32_t fileHeaderPos, int32_t headerSize) {
    constexpr int64_t kFileHeaderSize = 14;
    const bool masksInHeader = headerSize == 52 || headerSize == 56;
    return kFileHeaderSize + fileHeaderPos + (masksInHeader ? 40 : headerSize);
}

} // namespace

int64_t ColorTableEntries(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0)
        return header.biClrUsed;
    return TBitmap_Base::ColorsForBitCount(header.biBitCount);
}

std::optional<DibSizes> PackedDibSizes(const BITMAPINFOHEADER& header) {
    return ComputeDibSizes(header.biWidth, header.biHeight, header.biBitCount,
                           ColorTableEntries(header), header.biCompression == BI_BITFIELDS);
}

TBitmap_Base::TBitmap_Base() {
    m_hDIB = nullptr;
    Reset();
}

TBitmap_Base::~TBitmap_Base() {
    FreeBlock();
}

void TBitmap_Base::Reset() {
    m_nColors = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitCount = 0;
    m_nHeaderSize = 40;
    m_nImageSize = 0;
    m_nPaletteSize = 0;
    m_nTotalSize = 0;
    m_nXPelsPerMeter = 0;
    m_nYPelsPerMeter = 0;
    m_nClrImportant = 0;
    m_pMasks = nullptr;
    m_bBitFields = FALSE;
    m_pInfo = nullptr;
    m_pBits = nullptr;
    m_pPalette = nullptr;
    m_hDIB = nullptr;
    m_nFileHeaderPos = 0;
    m_bWinHeader = FALSE;
    m_nCompression = 0;
    m_nBitsPos = 0;
    m_bInvertPalette = FALSE;
    m_bInvertBits = FALSE;
    m_nHeaderKind = 0;
}

void TBitmap_Base::Attach(HGLOBAL hDIB) {
    m_hDIB = hDIB;
    if (!hDIB)
        return;
    m_pInfo = static_cast<BITMAPINFOHEADER*>(platform::GlobalLock(hDIB));
    const std::size_t blockSize = platform::GlobalSize(hDIB);
    // A block that is shorter than its header says would be read past its end
    // when drawn: it is refused like one with a foreign header.
    const auto sizes = m_pInfo && blockSize >= sizeof(BITMAPINFOHEADER) && m_pInfo->biSize == 40
                           ? PackedDibSizes(*m_pInfo)
                           : std::nullopt;
    if (!sizes || static_cast<std::size_t>(sizes->totalSize) > blockSize) {
        platform::GlobalUnlock(hDIB);
        platform::GlobalFree(hDIB);
        m_hDIB = nullptr;
        m_pInfo = nullptr;
        return;
    }
    m_nWidth = m_pInfo->biWidth;
    m_nHeight = m_pInfo->biHeight;
    m_nBitCount = m_pInfo->biBitCount;
    BYTE* const block = reinterpret_cast<BYTE*>(m_pInfo);
    BYTE* colorTable = block + 40;
    if (m_pInfo->biCompression == BI_BITFIELDS) {
        m_pMasks = reinterpret_cast<DWORD*>(block + 40);
        m_bBitFields = TRUE;
        colorTable = block + 52;
    } else {
        m_pMasks = nullptr;
        m_bBitFields = FALSE;
    }
    m_nColors = static_cast<int32_t>(ColorTableEntries(*m_pInfo));
    ComputeSizes();
    m_pBits = colorTable + 4 * m_nColors;
    m_pPalette = m_nColors == 0 ? nullptr : reinterpret_cast<RGBQUAD*>(colorTable);
}

void TBitmap_Base::FreeBlock() {
    if (!m_hDIB)
        return;
    platform::GlobalUnlock(m_hDIB);
    platform::GlobalFree(m_hDIB);
    m_hDIB = nullptr;
    m_pInfo = nullptr;
    m_pBits = nullptr;
    m_pPalette = nullptr;
    m_pMasks = nullptr;
}

BITMAPINFOHEADER* TBitmap_Base::FillInfoHeader(BITMAPINFOHEADER* p) const {
    p->biSize = 40;
    p->biWidth = m_nWidth;
    p->biHeight = m_nHeight;
    p->biPlanes = 1;
    p->biBitCount = static_cast<WORD>(m_nBitCount);
    p->biCompression = m_bBitFields ? BI_BITFIELDS : BI_RGB;
    p->biSizeImage = static_cast<DWORD>(m_nImageSize);
    p->biXPelsPerMeter = m_nXPelsPerMeter ? m_nXPelsPerMeter : kDefaultPelsPerMeter;
    p->biYPelsPerMeter = m_nYPelsPerMeter ? m_nYPelsPerMeter : kDefaultPelsPerMeter;
    p->biClrUsed = static_cast<DWORD>(m_nColors);
    p->biClrImportant = static_cast<DWORD>(m_nClrImportant);
    return p;
}

std::optional<DibSizes> TBitmap_Base::Sizes() const {
    return ComputeDibSizes(m_nWidth, m_nHeight, m_nBitCount, m_nColors, m_bBitFields != FALSE);
}

void TBitmap_Base::ComputeSizes() {
    const auto sizes = Sizes();
    m_nImageSize = sizes ? sizes->imageSize : 0;
    m_nPaletteSize = sizes ? sizes->paletteSize : 0;
    m_nTotalSize = sizes ? sizes->totalSize : 0;
}

int TBitmap_Base::RowStride() const {
    const auto sizes = Sizes();
    return sizes ? sizes->rowStride : 0;
}

int TBitmap_Base::ColorsForBitCount(WORD bits) {
    switch (bits) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int TBitmap_Base::CheckBlockFits(CFile* pFile) const {
    const auto sizes = Sizes();
    if (!sizes)
        return DIB_ERR_MEMORY;
    const int64_t imageSize = sizes->imageSize;
    const uint64_t length = pFile->GetLength();
    const int64_t available =
        length > m_nBitsPos ? static_cast<int64_t>(length - m_nBitsPos) : int64_t{0};
    const bool compressed = m_nHeaderKind != 1 && m_nCompression != 0 && m_nCompression != 3;
    if (!compressed)
        return imageSize > available ? DIB_ERR_SHORT_BITS : DIB_OK;
    // Run-length data can describe a large, mostly empty picture in few
    // bytes; beyond 1 MiB of pixels the data must hold at least one byte for
    // every 256 pixel bytes (a run of 255 pixels takes 2 bytes).
    constexpr int64_t kFreeImageBytes = int64_t{1} << 20;
    return imageSize > kFreeImageBytes && imageSize > 256 * available ? DIB_ERR_MEMORY : DIB_OK;
}

int TBitmap_Base::Load(CFile* pFile, const char* pszOptions) {
    FreeBlock();
    Reset();
    if (const int error = ReadHeader(pFile, pszOptions))
        return error;
    if (const int error = CheckBlockFits(pFile))
        return error;
    const HGLOBAL hDIB = platform::GlobalAlloc(static_cast<std::size_t>(m_nTotalSize));
    if (!hDIB)
        return DIB_ERR_MEMORY;
    void* const block = platform::GlobalLock(hDIB);
    if (!block) {
        platform::GlobalFree(hDIB);
        return DIB_ERR_MEMORY;
    }
    m_hDIB = hDIB;
    m_pInfo = FillInfoHeader(static_cast<BITMAPINFOHEADER*>(block));
    BYTE* const bytes = static_cast<BYTE*>(block);
    if (m_bBitFields) {
        m_pMasks = reinterpret_cast<DWORD*>(bytes + 40);
        m_pPalette = reinterpret_cast<RGBQUAD*>(bytes + 52);
        m_pBits = bytes + 52 + m_nPaletteSize;
        pFile->Seek(MasksPosition(m_nFileHeaderPos, m_nHeaderSize), CFile::begin);
        pFile->Read(m_pMasks, 12);
    } else {
        m_pMasks = nullptr;
        m_pPalette = reinterpret_cast<RGBQUAD*>(bytes + 40);
        m_pBits = bytes + 40 + m_nPaletteSize;
    }
    if (ColorsForBitCount(static_cast<WORD>(m_nBitCount)) != 0) {
        if (const int error = ReadPalette(pFile, m_pPalette))
            return error;
    }
    return ReadBits(pFile, m_pBits);
}

int TBitmap_Base::LoadFile(const char* pszFileName) {
    FreeBlock();
    Reset();
    CFile file;
    if (!file.Open(pszFileName, CFile::modeRead))
        return DIB_ERR_OPEN;
    return Load(&file, nullptr);
}

_TDIB::_TDIB(HGLOBAL hDIB) {
    Attach(hDIB);
}
