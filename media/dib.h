#pragma once

#include "media/dib_size.h"
#include "media/dib_types.h"
#include "platform/file.h"

#include <cstdint>

using platform::CFile;

// A device-independent bitmap that owns one packed-DIB block: info header,
// colour masks (compression 3 only), colour table, bottom-up rows padded to
// 4 bytes. The block stays locked while it is held. Reading and writing
// bitmap files are the codec operations; `_TDIB` provides them.
class TBitmap_Base {
public:
    TBitmap_Base();
    virtual ~TBitmap_Base();
    TBitmap_Base(const TBitmap_Base&) = delete;
    TBitmap_Base& operator=(const TBitmap_Base&) = delete;

    virtual int ReadHeader(CFile* pFile, const char* pszOptions) = 0;
    virtual int ReadPalette(CFile* pFile, RGBQUAD* pTable) = 0;
    virtual int ReadBits(CFile* pFile, BYTE* pBits) = 0;
    virtual int WriteDIB(CFile* pFile, HGLOBAL hDIB) = 0;
    // Replaces the picture with the one read from the stream.
    virtual int Load(CFile* pFile, const char* pszOptions);
    virtual int LoadFile(const char* pszFileName);

    // Takes ownership of a packed-DIB block; a block whose header is not 40
    // bytes long or that is too small for what its header describes is freed.
    void Attach(HGLOBAL hDIB);
    void FreeBlock();
    BITMAPINFOHEADER* FillInfoHeader(BITMAPINFOHEADER* p) const;
    // Sizes that would pass the block limit come out as 0; Load refuses such
    // a picture before allocating anything.
    void ComputeSizes();
    int RowStride() const;
    static int ColorsForBitCount(WORD bits);

    int32_t m_nColors;
    int32_t m_nWidth;
    int32_t m_nHeight;
    int32_t m_nBitCount;
    int32_t m_nHeaderSize;
    int32_t m_nImageSize;
    int32_t m_nPaletteSize;
    int32_t m_nTotalSize;
    int32_t m_nXPelsPerMeter;
    int32_t m_nYPelsPerMeter;
    int32_t m_nClrImportant;
    DWORD* m_pMasks;
    BOOL m_bBitFields;
    BITMAPINFOHEADER* m_pInfo;
    BYTE* m_pBits;
    RGBQUAD* m_pPalette;
    HGLOBAL m_hDIB;

    // Codec state of the last read.
    uint32_t m_nFileHeaderPos;
    BOOL m_bWinHeader;
    int32_t m_nCompression;
    uint32_t m_nBitsPos;
    BOOL m_bInvertPalette;
    BOOL m_bInvertBits;
    int16_t m_nHeaderKind;

protected:
    void Reset();
    // The block sizes of the current fields; empty when they pass the limit.
    std::optional<DibSizes> Sizes() const;
    // Whether the stream can justify a block for the header just read; the
    // error code when not.
    int CheckBlockFits(CFile* pFile) const;
};

class _TDIB : public TBitmap_Base {
public:
    explicit _TDIB(HGLOBAL hDIB = nullptr);

    int ReadHeader(CFile* pFile, const char* pszOptions) override;
    int ReadPalette(CFile* pFile, RGBQUAD* pTable) override;
    int ReadBits(CFile* pFile, BYTE* pBits) override;
    int WriteDIB(CFile* pFile, HGLOBAL hDIB) override;
};

// Number of colour-table entries a block with this header holds.
int64_t ColorTableEntries(const BITMAPINFOHEADER& header);

// Sizes of a packed-DIB block with this header; empty when they pass the
// block limit or the header holds a negative size.
std::optional<DibSizes> PackedDibSizes(const BITMAPINFOHEADER& header);
