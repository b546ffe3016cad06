// Fuzz target: any bytes given to ReadBmp and ReadIco give either an empty
// picture or a whole one, its sides within the reader's limit and one pixel
// for each place; a bitmap's pixels are opaque. Anything else (a crash, a
// read outside the input, a leak) is a finding.

#include "DibReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

using qtforms::DibPicture;

void CheckWhole(const DibPicture& picture)
{
    if (picture.Empty()) {
        if (picture.width != 0 || picture.height != 0)
            std::abort();
        return;
    }
    if (picture.width < 1 || picture.width > qtforms::DibMaxSide || picture.height < 1 ||
        picture.height > qtforms::DibMaxSide ||
        picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const DibPicture bmp = qtforms::ReadBmp({data, size});
    CheckWhole(bmp);
    for (const std::uint32_t pixel : bmp.pixels)
        if (pixel >> 24 != 0xFF)
            std::abort();
    CheckWhole(qtforms::ReadIco({data, size}));
    return 0;
}
