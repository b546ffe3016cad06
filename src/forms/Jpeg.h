// JPEG pictures, decoded from memory with libjpeg into 8-bit RGB.
#pragma once

#include "SysUtils.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A decoded picture: Width x Height pixels, three bytes (R, G, B) each,
// rows from top to bottom with no padding.
struct TRgbImage {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;
};

// Raised for every libjpeg error, and for every warning when warnings are
// not tolerated; the message is libjpeg's own.
class EJPEGError : public Exception {
public:
    using Exception::Exception;
};

struct TJpegHeader {
    int Width = 0;
    int Height = 0;
    int Components = 0;
};

// Reads the picture's header only: a cheap check that the data is a JPEG
// picture of a sane size. Raises EJPEGError as DecodeJpeg does.
TJpegHeader ReadJpegHeader(std::span<const std::uint8_t> data);

// Decodes a complete JPEG file. Built-in pictures pass TolerateWarnings::No,
// so that damaged data never yields a half picture.
enum class TolerateWarnings { No, Yes };
TRgbImage DecodeJpeg(std::span<const std::uint8_t> data, TolerateWarnings warnings = TolerateWarnings::No);
