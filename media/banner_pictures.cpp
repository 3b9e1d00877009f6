#include "media/banner_pictures.h"

#include "media/jpeg_header.h"
#include "media/jpeg_to_dib.h"
#include "platform/diagnostics.h"
#include "platform/global_memory.h"
#include "platform/regular_file.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

bool SizeFitsTheColumn(int fd) {
    const int headerFd = ::dup(fd);
    if (headerFd < 0)
        return false;
    std::FILE* const file = ::fdopen(headerFd, "rb");
    if (!file) {
        ::close(headerFd);
        return false;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    const bool read = ReadJpegPictureSize(file, &width, &height);
    std::fclose(file);
    return read && width <= kMaxBannerPictureSide && height <= kMaxBannerPictureSide;
}

HGLOBAL CopyBlock(HGLOBAL hDIB) {
    const size_t size = platform::GlobalSize(hDIB);
    HGLOBAL copy = platform::GlobalAlloc(size);
    void* const to = platform::GlobalLock(copy);
    if (!to) {
        platform::GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, platform::GlobalLock(hDIB), size);
    platform::GlobalUnlock(hDIB);
    return copy; // locked, as the decoder hands out its blocks
}

} // namespace

BannerPictureFile ReadBannerPicture(const std::string& path) {
    const int fd = platform::OpenRegularFile(path.c_str());
    if (fd < 0) {
        qCInfo(lcBanner) << "banner picture is no regular file that can be read:" << path.c_str();
        return {};
    }
    BannerPictureFile picture{true, nullptr};
    // The decoder opens by name; this name reaches the very file checked here,
    // even if the path is changed meanwhile.
    if (SizeFitsTheColumn(fd))
        picture.hDIB = JpegFileToDIB(("/proc/self/fd/" + std::to_string(fd)).c_str());
    else
        qCInfo(lcBanner) << "banner picture has no JPEG size up to" << kMaxBannerPictureSide
                         << "pixels a side:" << path.c_str();
    if (!picture.hDIB)
        qCInfo(lcBanner) << "banner picture shows nothing:" << path.c_str();
    ::close(fd);
    return picture;
}

BannerPictures::~BannerPictures() {
    for (const auto& [path, hDIB] : m_kept)
        if (hDIB)
            platform::GlobalFree(hDIB);
}

BannerPictureFile BannerPictures::Picture(const std::string& path) {
    if (const auto kept = m_kept.find(path); kept != m_kept.end())
        return {true, kept->second ? CopyBlock(kept->second) : nullptr};
    const BannerPictureFile picture = ReadBannerPicture(path);
    if (!picture.regularFile)
        return picture;
    const size_t size = picture.hDIB ? platform::GlobalSize(picture.hDIB) : 0;
    if (size <= kKeptBytes - m_nKeptBytes) {
        m_kept.emplace(path, picture.hDIB ? CopyBlock(picture.hDIB) : nullptr);
        m_nKeptBytes += size;
    }
    return picture;
}
