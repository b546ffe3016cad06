#include "Jpeg.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>  // jpeglib.h uses FILE without including it
#include <string>

#include <jpeglib.h>

namespace {

// A damaged or hostile header may claim a picture far larger than its data;
// libjpeg would then allocate the whole output before finding out. The
// program's pictures are a few hundred pixels a side, so these limits only
// ever refuse nonsense.
constexpr JDIMENSION MaxSide = 16384;
constexpr unsigned long long MaxPixels = 64ULL * 1000 * 1000;

struct ErrorManager {
    jpeg_error_mgr Base;
    TolerateWarnings Warnings;
};

std::string MessageOf(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, buffer);
    return buffer;
}

// libjpeg's default ends the process. Unwinding from here leaves libjpeg's
// state half-updated, which is fine: the decompressor is destroyed next.
[[noreturn]] void ErrorExit(j_common_ptr cinfo)
{
    throw EJPEGError(MessageOf(cinfo));
}

// Level -1 is a warning about damaged data (libjpeg then fills in grey and
// carries on); higher levels are trace output, which the program never shows.
void EmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return;
    ++cinfo->err->num_warnings;
    auto* manager = reinterpret_cast<ErrorManager*>(cinfo->err);
    if (manager->Warnings == TolerateWarnings::No)
        throw EJPEGError(MessageOf(cinfo));
}

void OutputMessage(j_common_ptr) {}

// Owns the decompressor so that every way out, thrown errors included,
// releases libjpeg's memory.
class Decompressor {
public:
    explicit Decompressor(TolerateWarnings warnings)
    {
        Errors.Warnings = warnings;
        Info.err = jpeg_std_error(&Errors.Base);
        Errors.Base.error_exit = ErrorExit;
        Errors.Base.emit_message = EmitMessage;
        Errors.Base.output_message = OutputMessage;
        jpeg_create_decompress(&Info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&Info); }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct Info{};

private:
    ErrorManager Errors{};
};

void RefuseHugePicture(const jpeg_decompress_struct& info)
{
    const unsigned long long pixels = static_cast<unsigned long long>(info.image_width) * info.image_height;
    if (info.image_width <= MaxSide && info.image_height <= MaxSide && pixels <= MaxPixels)
        return;
    throw EJPEGError("JPEG picture too large: " + std::to_string(info.image_width) + " x " +
                     std::to_string(info.image_height) + " pixels (at most " + std::to_string(MaxSide) +
                     " per side and " + std::to_string(MaxPixels / 1000000) + " megapixels)");
}

void ReadAllScanlines(jpeg_decompress_struct& info, TRgbImage& image)
{
    const std::size_t stride = static_cast<std::size_t>(image.Width) * 3;
    while (info.output_scanline < info.output_height) {
        JSAMPROW rows[8];
        const JDIMENSION wanted = std::min<JDIMENSION>(8, info.output_height - info.output_scanline);
        for (JDIMENSION i = 0; i < wanted; ++i)
            rows[i] = image.Pixels.data() + (info.output_scanline + i) * stride;
        // With the whole file in memory libjpeg never suspends; zero rows
        // would mean it can make no progress, and a loop must not spin.
        if (jpeg_read_scanlines(&info, rows, wanted) == 0)
            throw EJPEGError("JPEG decoder made no progress");
    }
}

}  // namespace

TJpegHeader ReadJpegHeader(std::span<const std::uint8_t> data)
{
    Decompressor decompressor(TolerateWarnings::No);
    jpeg_decompress_struct& info = decompressor.Info;
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    RefuseHugePicture(info);
    return {static_cast<int>(info.image_width), static_cast<int>(info.image_height), info.num_components};
}

TRgbImage DecodeJpeg(std::span<const std::uint8_t> data, TolerateWarnings warnings)
{
    Decompressor decompressor(warnings);
    jpeg_decompress_struct& info = decompressor.Info;

    // jpeg_mem_src itself reports empty input as libjpeg's own error.
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    RefuseHugePicture(info);

    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3)
        throw EJPEGError("JPEG picture cannot be converted to RGB");

    TRgbImage image;
    image.Width = static_cast<int>(info.output_width);
    image.Height = static_cast<int>(info.output_height);
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * image.Height * 3);
    ReadAllScanlines(info, image);
    jpeg_finish_decompress(&info);
    return image;
}
