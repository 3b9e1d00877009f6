// Writes the fuzzing seed corpus from the test fixtures:
//   make_fuzz_seeds DIR   (files into DIR/fuzz_dib_load and DIR/fuzz_jpeg_to_dib)
#include "bitmap_fixtures.h"
#include "fuzz/dib_recipe.h"
#include "jpeg_fixtures.h"

#include <filesystem>
#include <fstream>

namespace {

void Write(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// Recipes (the fuzz target's structured input) of every header kind and of
// both run-length codes, and the reported faults that become regression
// seeds: a huge run-length row of each kind, a colour count over 256, and
// masks in 52- and 56-byte headers.
std::vector<std::pair<std::string, dib_recipe::Recipe>> SeedRecipes() {
    using dib_recipe::Recipe;
    std::vector<std::pair<std::string, Recipe>> recipes;
    const Bytes pixels{0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80};
    for (const uint32_t kind : dib_recipe::kHeaderKinds)
        recipes.emplace_back(
            "recipe_header_" + std::to_string(kind),
            Recipe{.kind = kind,
                   .header = {.width = 2, .height = 2, .bitCount = 8, .colorsUsed = 4},
                   .tableEntries = 4,
                   .pixels = pixels});
    recipes.emplace_back(
        "recipe_rle8", Recipe{.header = {.width = 5, .height = 3, .bitCount = 8, .compression = 1},
                              .tableEntries = 256,
                              .pixels = {3, 1, 0, 0, 0, 3, 1, 2, 3, 0, 0, 1}});
    recipes.emplace_back(
        "recipe_rle4", Recipe{.header = {.width = 9, .height = 2, .bitCount = 4, .compression = 2},
                              .tableEntries = 16,
                              .pixels = {9, 0x12, 0, 0, 0, 3, 0x45, 0x60, 0, 1}});
    recipes.emplace_back("recipe_bitfields_32",
                         Recipe{.header = {.width = 2,
                                           .height = 1,
                                           .bitCount = 32,
                                           .compression = 3,
                                           .masks = {0xff0000, 0xff00, 0xff, 0}},
                                .pixels = pixels});
    // Rows of 2^31 bits and more: 1 MiB of runs of 255 pixels, enough to
    // pass the reader's check of data against picture size.
    recipes.emplace_back(
        "regress_rle8_width_2_28",
        Recipe{.header = {.width = 1 << 28, .height = 1, .bitCount = 8, .compression = 1},
               .repeat = 1u << 19,
               .pixels = {255, 7}});
    recipes.emplace_back(
        "regress_rle4_width_2_29",
        Recipe{.header = {.width = 1 << 29, .height = 1, .bitCount = 4, .compression = 2},
               .repeat = 1u << 19,
               .pixels = {255, 0x35}});
    recipes.emplace_back(
        "regress_colours_used_1000",
        Recipe{.header = {.width = 2, .height = 2, .bitCount = 8, .colorsUsed = 1000},
               .tableEntries = 256,
               .pixels = pixels});
    for (const uint32_t size : {52u, 56u})
        recipes.emplace_back("regress_masks_in_" + std::to_string(size) + "_byte_header",
                             Recipe{.kind = size,
                                    .header = {.width = 2,
                                               .height = 1,
                                               .bitCount = 16,
                                               .compression = 3,
                                               .masks = {0x7c00, 0x03e0, 0x001f, 0x8000}},
                                    .pixels = pixels});
    return recipes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root / "fuzz_dib_load");
    std::filesystem::create_directories(root / "fuzz_jpeg_to_dib");
    for (const auto& [name, bytes] : SeedBitmaps())
        Write(root / "fuzz_dib_load" / name, bytes);
    for (const auto& [name, recipe] : SeedRecipes())
        Write(root / "fuzz_dib_load" / name, dib_recipe::Encode(recipe));
    const auto overflowing = OverflowingBitmaps();
    Write(root / "fuzz_dib_load" / "regress_32bit_size_wrapping.bmp", overflowing[0].second);
    Write(root / "fuzz_dib_load" / "regress_24bit_2147483647_square.bmp", overflowing[1].second);
    Bytes grey(16 * 8);
    Bytes colour(16 * 8 * 3);
    for (std::size_t i = 0; i < colour.size(); ++i)
        colour[i] = static_cast<uint8_t>(i * 37);
    for (std::size_t i = 0; i < grey.size(); ++i)
        grey[i] = static_cast<uint8_t>(i * 13);
    Write(root / "fuzz_jpeg_to_dib" / "grey.jpg", EncodeJpeg(16, 8, 1, grey));
    Write(root / "fuzz_jpeg_to_dib" / "colour.jpg", EncodeJpeg(16, 8, 3, colour));
    Write(root / "fuzz_jpeg_to_dib" / "cmyk.jpg", EncodeJpeg(4, 4, 4, Bytes(64, 50)));
    Bytes cut = EncodeJpeg(16, 8, 3, colour);
    cut.resize(cut.size() / 2);
    Write(root / "fuzz_jpeg_to_dib" / "cut.jpg", cut);
    return 0;
}
