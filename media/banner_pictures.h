#pragma once

#include "media/dib_types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Pictures wider or taller than this are not decoded: the column shows 79 x
// 550 pixels, and such a picture would take a long time and a lot of memory.
constexpr uint32_t kMaxBannerPictureSide = 4096;

// A banner picture file as the column reads it: only a regular file, opened
// without blocking, and decoded only when its header declares a size up to
// kMaxBannerPictureSide on either side.
struct BannerPictureFile {
    bool regularFile = false; // false: there is no file to show (as if missing)
    HGLOBAL hDIB = nullptr;   // the picture, owned by the caller; null when it cannot be shown
};
BannerPictureFile ReadBannerPicture(const std::string& path);

// The banner pictures of one window, each read and decoded once and kept, up
// to kKeptBytes of blocks together; the rest are read again when shown.
class BannerPictures {
public:
    static constexpr size_t kKeptBytes = 64u << 20;

    BannerPictures() = default;
    ~BannerPictures();
    BannerPictures(const BannerPictures&) = delete;
    BannerPictures& operator=(const BannerPictures&) = delete;

    // As ReadBannerPicture, with a copy of the kept block for a picture read before.
    BannerPictureFile Picture(const std::string& path);

private:
    std::map<std::string, HGLOBAL> m_kept; // a null block: a file that shows no picture
    size_t m_nKeptBytes = 0;
};
