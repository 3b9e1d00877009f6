// libFuzzer target: the bitmap reader. An input that starts with "BM" or
// "BA" is a bitmap file, read with a few option texts; any other input is a
// recipe (dib_recipe.h) that writes a file field by field. Whatever the
// reader accepts must be a block of exactly the size its header describes,
// within the 32-bit limit, and must write out as a file of that size.
#include "dib_recipe.h"
#include "fuzz_files.h"
#include "media/dib.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// The sanitizer's allocator answers whether a block is one of its own and how
// large it is; GCC's runtime has both functions but not the header.
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
extern "C" int __sanitizer_get_ownership(const volatile void* p);
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#endif

namespace {

// 128 bits, beyond any size a header can describe; __extension__ keeps
// -Wpedantic quiet about the type.
__extension__ typedef unsigned __int128 Wide;

using fuzz::check;

constexpr size_t kMaxWrittenBlock = size_t{1} << 20;

int MemoryFile(const uint8_t* data, size_t size) {
    const int fd = memfd_create("bitmap", MFD_CLOEXEC);
    check(fd >= 0);
    for (size_t done = 0; done < size;) {
        const ssize_t n = write(fd, data + done, size - done);
        check(n > 0);
        done += static_cast<size_t>(n);
    }
    return fd;
}

// The bytes of the rows the header describes, worked out apart from the
// reader in 128 bits.
Wide DescribedImageSize(const _TDIB& dib) {
    const auto width = static_cast<Wide>(static_cast<uint32_t>(dib.m_nWidth));
    const auto height = static_cast<Wide>(static_cast<uint32_t>(dib.m_nHeight));
    const auto bits = static_cast<Wide>(static_cast<uint32_t>(dib.m_nBitCount));
    const Wide stride = (bits * width + 31) / 32 * 4;
    return stride * height;
}

// The block size the header of an accepted picture describes.
Wide DescribedSize(const _TDIB& dib) {
    const auto colors = static_cast<Wide>(static_cast<uint32_t>(dib.m_nColors));
    return 40 + (dib.m_bBitFields ? 12 : 0) + 4 * colors + DescribedImageSize(dib);
}

void CheckAccepted(_TDIB& dib) {
    check(dib.m_hDIB != nullptr && dib.m_nWidth > 0 && dib.m_nHeight > 0);
    const Wide described = DescribedSize(dib);
    check(described <= INT32_MAX);
    const size_t blockSize = platform::GlobalSize(dib.m_hDIB);
    check(described == blockSize && static_cast<size_t>(dib.m_nTotalSize) == blockSize);
    const auto* block = reinterpret_cast<const BYTE*>(dib.m_pInfo);
    check(dib.m_pBits + dib.m_nImageSize == block + blockSize);
    // The block is one live heap allocation that really holds what the
    // object claims: the sanitizer's allocator knows its size, where reading
    // a byte of every page of a huge block took a page fault each.
    check(__sanitizer_get_ownership(block) && __sanitizer_get_allocated_size(block) >= blockSize);

    // What dibconv writes: the whole block behind a 14-byte file header.
    // Huge blocks are not copied out: that takes long and checks no more.
    if (blockSize > kMaxWrittenBlock)
        return;
    const int out = memfd_create("written", MFD_CLOEXEC);
    check(out >= 0);
    {
        CFile file(out);
        check(dib.WriteDIB(&file, dib.m_hDIB) == 0);
        struct stat written {};
        check(fstat(out, &written) == 0 && static_cast<size_t>(written.st_size) == 14 + blockSize);
    }
}

// Extra coverage for libFuzzer: one counter for each magnitude of width and
// of height (their bit lengths) and each bit count the reader saw. Without
// it a picture that is only too wide looks like any other refused one, and
// the fuzzer drops it instead of growing its height next.
constexpr size_t kMagnitudes = 33;
constexpr size_t kBitCountKinds = 7;
__attribute__((used, section("__libfuzzer_extra_counters")))
uint8_t g_sizeClasses[kMagnitudes * kMagnitudes * kBitCountKinds];

// And one counter for each quarter of a power of two of the image size the
// header describes: a header whose size comes nearer to where 32 or 64 bits
// wrap is new coverage, so the fuzzer keeps the largest one and grows it.
constexpr size_t kSizeSteps = 4 * 128;
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t g_imageSizes[kSizeSteps];

// The size's bit length and the two bits below its leading one.
size_t SizeStep(Wide size) {
    const auto high = static_cast<uint64_t>(size >> 64);
    const auto length = high != 0
                            ? 64 + static_cast<size_t>(std::bit_width(high))
                            : static_cast<size_t>(std::bit_width(static_cast<uint64_t>(size)));
    const auto below = length < 3 ? 0 : static_cast<size_t>(size >> (length - 3)) & 3;
    return 4 * length + below;
}

void NoteSizeClass(const _TDIB& dib) {
    g_imageSizes[std::min(SizeStep(DescribedImageSize(dib)), kSizeSteps - 1)] = 1;

    const auto magnitude = [](int32_t value) {
        return static_cast<size_t>(std::bit_width(static_cast<uint32_t>(value)));
    };
    size_t bitCountKind = 0;
    for (const int32_t bits : {1, 4, 8, 16, 24, 32}) {
        ++bitCountKind;
        if (dib.m_nBitCount == bits)
            break;
    }
    bitCountKind %= kBitCountKinds;
    g_sizeClasses[(magnitude(dib.m_nWidth) * kMagnitudes + magnitude(dib.m_nHeight)) *
                      kBitCountKinds +
                  bitCountKind] = 1;
}

void LoadAndCheck(const uint8_t* data, size_t size, const char* options) {
    CFile file(MemoryFile(data, size));
    _TDIB dib;
    const int result = dib.Load(&file, options);
    NoteSizeClass(dib);
    if (result == 0)
        CheckAccepted(dib);
}

bool IsBitmapFile(const uint8_t* data, size_t size) {
    return size >= 2 && data[0] == 'B' && (data[1] == 'M' || data[1] == 'A');
}

} // namespace

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// Half the mutations of a recipe change one of its fields as a whole; the
// rest, and those of bitmap files, are libFuzzer's own on the bytes.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    std::minstd_rand random(seed);
    if (IsBitmapFile(data, size) || random() % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    dib_recipe::Recipe recipe = dib_recipe::Decode(data, size);
    dib_recipe::MutateField(recipe, random);
    const Bytes mutated = dib_recipe::Encode(recipe);
    if (mutated.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, mutated.data(), mutated.size());
    return mutated.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!IsBitmapFile(data, size)) {
        const Bytes bytes = dib_recipe::File(dib_recipe::Decode(data, size));
        LoadAndCheck(bytes.data(), bytes.size(), nullptr);
        return 0;
    }
    for (const char* options :
         {static_cast<const char*>(nullptr), "inv", "invb,index=1", "INDEX=2"})
        LoadAndCheck(data, size, options);
    return 0;
}
