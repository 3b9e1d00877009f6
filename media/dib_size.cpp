#include "media/dib_size.h"

namespace {

constexpr int64_t kInfoHeaderSize = 40;
constexpr int64_t kMasksSize = 12;

} // namespace

std::optional<DibSizes> ComputeDibSizes(int64_t width, int64_t height, int64_t bitCount,
                                        int64_t colors, bool bitFields) {
    if (width < 0 || height < 0 || bitCount < 0 || colors < 0)
        return std::nullopt;
    int64_t rowBits = 0;
    int64_t imageSize = 0;
    int64_t paletteSize = 0;
    int64_t totalSize = bitFields ? kInfoHeaderSize + kMasksSize : kInfoHeaderSize;
    if (__builtin_mul_overflow(bitCount, width, &rowBits) ||
        __builtin_add_overflow(rowBits, 31, &rowBits))
        return std::nullopt;
    const int64_t rowStride = rowBits / 32 * 4;
    if (rowStride > kMaxDibBlockSize || __builtin_mul_overflow(rowStride, height, &imageSize) ||
        __builtin_mul_overflow(colors, 4, &paletteSize) ||
        __builtin_add_overflow(totalSize, paletteSize, &totalSize) ||
        __builtin_add_overflow(totalSize, imageSize, &totalSize) || totalSize > kMaxDibBlockSize)
        return std::nullopt;
    return DibSizes{static_cast<int32_t>(rowStride), static_cast<int32_t>(imageSize),
                    static_cast<int32_t>(bitFields ? kMasksSize : 0),
                    static_cast<int32_t>(paletteSize), static_cast<int32_t>(totalSize)};
}
