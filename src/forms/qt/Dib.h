// The built-in icons and the column glyph are Windows bitmaps. Reading them
// here rather than through QImage::fromData spares the start-up Qt's search
// of its image plugins and the loading of its ICO plugin.
#pragma once

#include <QImage>

#include <cstdint>
#include <span>

namespace qtforms {

// A .bmp file of 1, 4, 8, 24 or 32 bits a pixel, uncompressed, as RGB32.
// A null image for anything else.
QImage ImageFromBmp(std::span<const std::uint8_t> bmp);
// The first picture of an .ico file, as ARGB32: transparent where its mask
// says so. A null image for anything else, a PNG-compressed icon included.
QImage ImageFromIco(std::span<const std::uint8_t> ico);

}  // namespace qtforms
