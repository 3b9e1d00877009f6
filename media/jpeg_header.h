#pragma once

#include <cstdint>
#include <cstdio>

// The picture size a JPEG stream declares in its frame header, read without
// decoding any pixel. False when the stream is not a JPEG file the library can
// read up to its first scan.
bool ReadJpegPictureSize(std::FILE* file, uint32_t* pWidth, uint32_t* pHeight);
