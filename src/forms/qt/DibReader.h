// The reader of the Windows bitmaps the program carries: the icons and the
// column glyph. No Qt in it, so that it is fuzzed on its own; Dib.h makes
// Qt images of what it reads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace qtforms {

// A picture of `width` x `height` pixels, rows from the top, each pixel
// 0xAARRGGBB. Empty when the file was refused.
struct DibPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool Empty() const { return pixels.empty(); }
};

// The largest side a picture may have; larger ones are refused.
constexpr int DibMaxSide = 4096;

// A .bmp file of 1, 4, 8, 24 or 32 bits a pixel, uncompressed, bottom-up:
// opaque pixels. Empty for anything else.
DibPicture ReadBmp(std::span<const std::uint8_t> bmp);
// The first picture of an .ico file: transparent where its mask says so,
// or as its alpha says at 32 bits a pixel. Empty for anything else, a
// PNG-compressed icon included.
DibPicture ReadIco(std::span<const std::uint8_t> ico);

}  // namespace qtforms
