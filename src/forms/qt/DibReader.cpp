#include "DibReader.h"

#include <cstddef>

namespace qtforms {
namespace {

std::uint32_t Le(std::span<const std::uint8_t> data, std::size_t at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i)
        value = value << 8 | data[at + static_cast<std::size_t>(i)];
    return value;
}

std::size_t Stride(std::int64_t width, int bits)
{
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

constexpr std::uint32_t Argb(std::uint32_t alpha, std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return alpha << 24 | std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | blue;
}

// A device-independent bitmap: the header at `at`, its colour table after
// it, its pixels at `bits`; `rows` of them from the bottom up.
struct Dib {
    std::span<const std::uint8_t> data;
    std::size_t palette = 0;
    std::size_t colours = 0;
    std::size_t bits = 0;
    int width = 0;
    int rows = 0;
    int depth = 0;

    bool Read(std::size_t at, std::size_t pixelsAt, int heightDivisor)
    {
        if (at + 40 > data.size())
            return false;
        const std::uint32_t headerSize = Le(data, at, 4);
        width = static_cast<int>(Le(data, at + 4, 4));
        const auto height = static_cast<std::int32_t>(Le(data, at + 8, 4));
        depth = static_cast<int>(Le(data, at + 14, 2));
        const std::uint32_t compression = Le(data, at + 16, 4);
        const std::uint32_t used = Le(data, at + 32, 4);
        // Top-down bitmaps (a negative height) are refused.
        if (headerSize < 40 || headerSize > data.size() - at || compression != 0 || width <= 0 || width > DibMaxSide ||
            height <= 0 || height / heightDivisor > DibMaxSide ||
            (depth != 1 && depth != 4 && depth != 8 && depth != 24 && depth != 32))
            return false;
        rows = height / heightDivisor;
        palette = at + headerSize;
        colours = depth <= 8 ? (used != 0 && used <= (1u << depth) ? used : 1u << depth) : 0;
        bits = pixelsAt != 0 ? pixelsAt : palette + 4 * colours;
        return rows > 0 && palette + 4 * colours <= data.size() && bits <= data.size() &&
               Stride(width, depth) * static_cast<std::size_t>(rows) <= data.size() - bits;
    }

    // Where row `y` (from the top) begins.
    std::size_t Row(int y) const { return bits + Stride(width, depth) * static_cast<std::size_t>(rows - 1 - y); }

    std::uint32_t Pixel(int x, int y) const
    {
        const std::size_t row = Row(y);
        if (depth >= 24) {
            const std::size_t p = row + static_cast<std::size_t>(x) * static_cast<std::size_t>(depth / 8);
            return Argb(0xFF, data[p + 2], data[p + 1], data[p]);
        }
        const std::size_t bit = static_cast<std::size_t>(x) * static_cast<std::size_t>(depth);
        const int shift = 8 - depth - static_cast<int>(bit % 8);
        const std::size_t index = (data[row + bit / 8] >> shift) & ((1u << depth) - 1);
        if (index >= colours)
            return Argb(0xFF, 0, 0, 0);
        const std::size_t c = palette + 4 * index;
        return Argb(0xFF, data[c + 2], data[c + 1], data[c]);
    }

    DibPicture Picture() const
    {
        DibPicture picture{width, rows, {}};
        picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(rows));
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < width; ++x)
                picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)] = Pixel(x, y);
        return picture;
    }
};

}  // namespace

DibPicture ReadBmp(std::span<const std::uint8_t> bmp)
{
    if (bmp.size() < 14 + 40 || bmp[0] != 'B' || bmp[1] != 'M')
        return {};
    Dib dib{bmp};
    const std::uint32_t offset = Le(bmp, 10, 4);
    if (offset == 0 || !dib.Read(14, offset, 1))
        return {};
    return dib.Picture();
}

DibPicture ReadIco(std::span<const std::uint8_t> ico)
{
    if (ico.size() < 6 + 16 || Le(ico, 0, 2) != 0 || Le(ico, 2, 2) != 1 || Le(ico, 4, 2) == 0)
        return {};
    const std::uint32_t offset = Le(ico, 6 + 12, 4);
    // The XOR picture, then the AND mask: twice the picture's height.
    Dib dib{ico};
    if (!dib.Read(offset, 0, 2))
        return {};
    const std::size_t maskStride = Stride(dib.width, 1);
    const std::size_t mask = dib.bits + Stride(dib.width, dib.depth) * static_cast<std::size_t>(dib.rows);
    if (maskStride * static_cast<std::size_t>(dib.rows) > ico.size() - mask)
        return {};
    DibPicture picture = dib.Picture();
    for (int y = 0; y < dib.rows; ++y) {
        std::uint32_t* line = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dib.width);
        const std::size_t row = mask + maskStride * static_cast<std::size_t>(dib.rows - 1 - y);
        for (int x = 0; x < dib.width; ++x) {
            const bool transparent = (ico[row + static_cast<std::size_t>(x) / 8] >> (7 - x % 8)) & 1;
            if (dib.depth == 32)
                line[x] = (line[x] & 0x00FFFFFF) | std::uint32_t{ico[dib.Row(y) + 4 * static_cast<std::size_t>(x) + 3]}
                                                       << 24;
            else if (transparent)
                line[x] = 0;
        }
    }
    return picture;
}

}  // namespace qtforms
