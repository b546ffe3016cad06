#include "Dib.h"

#include "DibReader.h"

#include <cstring>
#include <vector>

namespace qtforms {
namespace {

QImage ToImage(const DibPicture& picture, QImage::Format format)
{
    if (picture.Empty())
        return {};
    QImage image(picture.width, picture.height, format);
    if (image.isNull())
        return image;
    const auto width = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(image.scanLine(y), &picture.pixels[static_cast<std::size_t>(y) * width], width * 4);
    return image;
}

}  // namespace

QImage ImageFromBmp(std::span<const std::uint8_t> bmp)
{
    return ToImage(ReadBmp(bmp), QImage::Format_RGB32);
}

QImage ImageFromIco(std::span<const std::uint8_t> ico)
{
    return ToImage(ReadIco(ico), QImage::Format_ARGB32);
}

}  // namespace qtforms
