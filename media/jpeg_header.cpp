#include "media/jpeg_header.h"

#include <csetjmp>

#include <jpeglib.h>

namespace {

struct HeaderErrors {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

[[noreturn]] void HeaderErrorExit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<HeaderErrors*>(cinfo->err)->recovery, 1);
}

void IgnoreMessage(j_common_ptr) {}

} // namespace

bool ReadJpegPictureSize(std::FILE* file, uint32_t* pWidth, uint32_t* pHeight) {
    jpeg_decompress_struct cinfo;
    HeaderErrors errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = HeaderErrorExit;
    errors.pub.output_message = IgnoreMessage; // the picture is decoded later, with messages
    if (setjmp(errors.recovery)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_CreateDecompress(&cinfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    jpeg_stdio_src(&cinfo, file);
    const bool read = jpeg_read_header(&cinfo, TRUE) == JPEG_HEADER_OK;
    *pWidth = cinfo.image_width;
    *pHeight = cinfo.image_height;
    jpeg_destroy_decompress(&cinfo);
    return read;
}
