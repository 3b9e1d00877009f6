#pragma once

#include <cstdint>
#include <optional>

// Sizes of a packed-DIB block, computed from header fields in checked
// arithmetic. Every size the bitmap code derives from a header comes from
// here, so that no header can wrap one into a small number.

// The largest block a bitmap may describe: its sizes are signed 32-bit
// numbers.
constexpr int64_t kMaxDibBlockSize = INT32_MAX;

struct DibSizes {
    int32_t rowStride;   // bytes of one row, padded to 4
    int32_t imageSize;   // bytes of all rows
    int32_t masksSize;   // 12 with bit-field masks, else 0
    int32_t paletteSize; // 4 bytes a colour-table entry
    int32_t totalSize;   // info header, masks, colour table and rows
};

// Empty when a field is negative or the block, or one of its rows, would
// pass kMaxDibBlockSize.
std::optional<DibSizes> ComputeDibSizes(int64_t width, int64_t height, int64_t bitCount,
                                        int64_t colors, bool bitFields);
