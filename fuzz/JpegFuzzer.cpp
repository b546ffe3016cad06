// Fuzz target: any bytes given to DecodeJpeg give either a whole picture or
// an EJPEGError with a message. Anything else (a crash, exit(), another
// exception, a picture whose buffer does not match its size, a leak) is a
// finding.

#include "Jpeg.h"

#include <cstdint>
#include <cstdlib>
#include <cstddef>
#include <vector>

namespace {

void DecodeOnce(const std::uint8_t* data, std::size_t size, TolerateWarnings mode)
{
    try {
        const TRgbImage image = DecodeJpeg({data, size}, mode);
        const std::size_t expected = std::size_t(image.Width) * std::size_t(image.Height) * 3;
        if (image.Width <= 0 || image.Height <= 0 || image.Pixels.size() != expected)
            std::abort();
    } catch (const EJPEGError& error) {
        if (error.what()[0] == '\0')
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DecodeOnce(data, size, TolerateWarnings::No);
    DecodeOnce(data, size, TolerateWarnings::Yes);
    return 0;
}
