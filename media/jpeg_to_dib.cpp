#include "media/jpeg_to_dib.h"

#include "media/dib_size.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

// Everything between setjmp and the last library call is plain C data: a
// longjmp out of the library skips destructors, so no C++ object with one
// may live across it.

namespace {

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

[[noreturn]] void ErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

void WriteInfoHeader(BYTE* block, JDIMENSION width, JDIMENSION height, WORD bitCount,
                     DWORD imageSize) {
    BITMAPINFOHEADER info{};
    info.biSize = 40;
    info.biWidth = static_cast<int32_t>(width);
    info.biHeight = static_cast<int32_t>(height);
    info.biPlanes = 1;
    info.biBitCount = bitCount;
    info.biCompression = BI_RGB;
    info.biSizeImage = imageSize;
    info.biXPelsPerMeter = kDefaultPelsPerMeter;
    info.biYPelsPerMeter = kDefaultPelsPerMeter;
    info.biClrUsed = bitCount == 8 ? 256 : 0;
    std::memcpy(block, &info, sizeof info);
}

void WriteGreyTable(BYTE* table) {
    for (int i = 0; i < 256; ++i) {
        const RGBQUAD entry{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
        std::memcpy(table + 4 * i, &entry, sizeof entry);
    }
}

} // namespace

HGLOBAL JpegFileToDIB(const char* pszPath) {
    std::FILE* const file = std::fopen(pszPath, "rb");
    if (!file) {
        std::fprintf(stderr, "can't open %s\n", pszPath);
        return nullptr;
    }

    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    // Set after setjmp and read at the recovery point: volatile.
    HGLOBAL volatile hDIB = nullptr;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = ErrorExit;
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        if (hDIB)
            platform::GlobalFree(hDIB);
        std::fclose(file);
        return nullptr;
    }

    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    // Colour pictures are decoded straight into the block's blue, green, red
    // byte order.
    if (cinfo.out_color_space == JCS_RGB)
        cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);

    WORD bitCount = 0;
    if (cinfo.out_color_space == JCS_GRAYSCALE && cinfo.output_components == 1)
        bitCount = 8;
    else if (cinfo.out_color_space == JCS_EXT_BGR && cinfo.output_components == 3)
        bitCount = 24;
    const int paletteEntries = bitCount == 8 ? 256 : 0;
    const auto sizes =
        ComputeDibSizes(cinfo.output_width, cinfo.output_height, bitCount, paletteEntries, false);
    if (bitCount == 0 || !sizes) {
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return nullptr;
    }
    hDIB = platform::GlobalAlloc(static_cast<std::size_t>(sizes->totalSize));
    BYTE* const block = static_cast<BYTE*>(platform::GlobalLock(hDIB));
    if (!block) {
        platform::GlobalFree(hDIB);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        return nullptr;
    }

    WriteInfoHeader(block, cinfo.output_width, cinfo.output_height, bitCount,
                    static_cast<DWORD>(sizes->imageSize));
    if (bitCount == 8)
        WriteGreyTable(block + 40);
    BYTE* const pixels = block + 40 + sizes->paletteSize;

    // The block's rows from the top of the picture down, so that the library
    // writes each scan line in place; it writes output-width pixels a row and
    // leaves the padding at 0. The list lives in the library's image pool.
    const JDIMENSION height = cinfo.output_height;
    auto* const rows = static_cast<JSAMPARRAY>((*cinfo.mem->alloc_small)(
        reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, sizeof(JSAMPROW) * height));
    for (JDIMENSION r = 0; r < height; ++r)
        rows[r] = pixels + static_cast<std::size_t>(sizes->rowStride) * (height - 1 - r);
    while (cinfo.output_scanline < height)
        jpeg_read_scanlines(&cinfo, rows + cinfo.output_scanline, height - cinfo.output_scanline);

    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return hDIB;
}
