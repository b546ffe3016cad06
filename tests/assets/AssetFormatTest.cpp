// Every built-in asset is the file its window expects: picture sizes and
// JPEG frame layout, icon depth and mask, the glyph's size and colours.

#include "Assets.h"
#include "Jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Bytes = std::span<const std::uint8_t>;

// Low byte first, as ICO and BMP store their numbers: bytes F4 01 give 0x01F4, 500. There is no
// bounds check, so the caller makes sure that at + 1 lies inside the span.
unsigned Le16(Bytes b, std::size_t at)
{
    return b[at] | b[at + 1] << 8;
}
std::uint32_t Le32(Bytes b, std::size_t at)
{
    // The low half comes first and the high half two bytes later, so 28 00 00 00 reads as 40.
    return Le16(b, at) | std::uint32_t(Le16(b, at + 2)) << 16;
}
// High byte first, the order JPEG uses for segment lengths and picture sizes: 01 F4 is 500.
unsigned Be16(Bytes b, std::size_t at)
{
    return b[at] << 8 | b[at + 1];
}

// Sampling factors across and down, unpacked from one byte of the frame header: 0x22 gives H = 2
// and V = 2.
struct Component {
    int H, V;
};
// What ReadFrame found. Marker stays 0 and Components stays empty when the data holds no complete
// start-of-frame, so the tests fail on their checks rather than on an exception.
struct Frame {
    int Marker = 0;  // 0xC0 for baseline
    int Precision = 0, Width = 0, Height = 0;
    std::vector<Component> Components;
};

// Walks the marker segments up to the first start-of-frame.
Frame ReadFrame(Bytes jpeg)
{
    Frame frame;
    if (jpeg.size() < 4 || jpeg[0] != 0xFF || jpeg[1] != 0xD8)
        return frame;
    std::size_t at = 2;
    // Four bytes must remain, two for the marker and two for the length, before either is read.
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const int marker = jpeg[at + 1];
        const unsigned length = Be16(jpeg, at + 2);
        // C4, C8 and CC lie within the range of the frame markers but do not start a frame: C4,
        // for one, holds Huffman tables.
        const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        // The length counts its own two bytes, already passed by at + 4, hence the - 2. A frame
        // header cut off by the end of the data is not read.
        if (sof && at + 4 + length - 2 <= jpeg.size()) {
            const Bytes s = jpeg.subspan(at + 4);
            frame.Marker = marker;
            frame.Precision = s[0];
            frame.Height = int(Be16(s, 1));
            frame.Width = int(Be16(s, 3));
            // Component entries take three bytes each from offset 6: identifier, sampling,
            // quantisation table. The + 1 picks the sampling byte, with H in its high four bits
            // and V in its low four.
            for (int i = 0; i < s[5]; ++i)
                frame.Components.push_back({s[6 + 3 * i + 1] >> 4, s[6 + 3 * i + 1] & 15});
            return frame;
        }
        // The length leaves out the two marker bytes, so they are added here: a segment at 2 with
        // length 16 is followed by one at 20.
        at += 2 + length;
    }
    return frame;
}

struct PictureCase {
    const char* Name;
    std::function<Bytes()> Data;
    int Width, Height;
    int LumaSampling;  // 1: no chroma subsampling, 2: chroma halved both ways
};

// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BuiltInPicture : public testing::TestWithParam<PictureCase> {};

TEST_P(BuiltInPicture, IsBaselineEightBitThreeComponentsWithItsSampling)
{
    const PictureCase& c = GetParam();
    const Frame frame = ReadFrame(c.Data());
    EXPECT_EQ(frame.Marker, 0xC0) << "not a baseline frame";
    EXPECT_EQ(frame.Precision, 8);
    EXPECT_EQ(frame.Width, c.Width);
    EXPECT_EQ(frame.Height, c.Height);
    // Has to be an ASSERT: the lines below index three components, which a failed ReadFrame does
    // not supply.
    ASSERT_EQ(frame.Components.size(), 3u);
    EXPECT_EQ(frame.Components[0].H, c.LumaSampling);
    EXPECT_EQ(frame.Components[0].V, c.LumaSampling);
    for (int i : {1, 2}) {
        EXPECT_EQ(frame.Components[i].H, 1) << "chroma component " << i;
        EXPECT_EQ(frame.Components[i].V, 1) << "chroma component " << i;
    }
}

TEST_P(BuiltInPicture, DecodesWithoutAnyWarningToItsFullSize)
{
    const PictureCase& c = GetParam();
    // With warnings not tolerated, even damage that libjpeg could fill in raises EJPEGError, which
    // nothing here catches, so it fails the test.
    const TRgbImage image = DecodeJpeg(c.Data(), TolerateWarnings::No);
    EXPECT_EQ(image.Width, c.Width);
    EXPECT_EQ(image.Height, c.Height);
    // Three bytes a pixel with no row padding: 446 x 500 must give 669000 bytes.
    EXPECT_EQ(image.Pixels.size(), std::size_t(c.Width) * c.Height * 3);
}

INSTANTIATE_TEST_SUITE_P(Assets, BuiltInPicture,
                         testing::Values(PictureCase{"Splash", assets::SplashJpg, 446, 500, 1},
                                         PictureCase{"Board", assets::BoardJpg, 640, 480, 1},
                                         PictureCase{"Stand", assets::StandJpg, 380, 308, 2},
                                         PictureCase{"Wolf", assets::WolfJpg, 250, 351, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

struct Mean {
    double R = 0, G = 0, B = 0;
};
// Averages each channel over the full height and the columns from x0 up to, but not including, x1.
// An empty range divides zero by zero and gives NaN, which fails any comparison made with it.
Mean MeanOf(const TRgbImage& image, int x0, int x1)
{
    Mean m;
    long n = 0;
    for (int y = 0; y < image.Height; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const std::uint8_t* p = &image.Pixels[(std::size_t(y) * image.Width + x) * 3];
            m.R += p[0], m.G += p[1], m.B += p[2];
        }
    return {m.R / n, m.G / n, m.B / n};
}

// The decoded colours are in R, G, B order and the pictures show what
// their windows are meant to show, in broad strokes.
TEST(BuiltInPictureColours, MatchWhatEachPictureShows)
{
    const TRgbImage splash = DecodeJpeg(assets::SplashJpg());
    const Mean s = MeanOf(splash, 0, splash.Width);
    // The checks compare channels with each other, so they would catch red and blue swapped or a
    // wrong colour conversion without depending on exact decoder output.
    EXPECT_GT(s.G, 2 * s.R) << "green characters";
    EXPECT_GT(s.G, 1.5 * s.B);
    EXPECT_LT(s.G, 110) << "on black";

    const TRgbImage board = DecodeJpeg(assets::BoardJpg());
    // Only the 60 leftmost columns are averaged, which keeps the cube's own colours out of the
    // mean.
    const Mean edge = MeanOf(board, 0, 60);
    EXPECT_GT(edge.G, 2 * edge.R) << "dark green grid around the cube";
    EXPECT_LT(edge.G, 110);

    const TRgbImage stand = DecodeJpeg(assets::StandJpg());
    // The first ten pixels of the top row; the darkest of their 30 channel values must still be
    // nearly white.
    const auto corner = std::span(stand.Pixels).first(3 * 10);
    EXPECT_GT(int(*std::min_element(corner.begin(), corner.end())), 235) << "white background at the top-left corner";

    const TRgbImage wolf = DecodeJpeg(assets::WolfJpg());
    // At a width of 250 the halves are columns 0 to 124 and 125 to 249.
    const Mean lit = MeanOf(wolf, 0, wolf.Width / 2);
    const Mean dark = MeanOf(wolf, wolf.Width / 2, wolf.Width);
    EXPECT_GT(lit.R, 1.3 * lit.B) << "warm browns";
    EXPECT_GT(lit.R, lit.G);
    EXPECT_GT(lit.R + lit.G + lit.B, 1.8 * (dark.R + dark.G + dark.B)) << "half in shadow";
}

struct IconCase {
    const char* Name;
    std::function<Bytes()> Data;
    int Bits;
};

void PrintTo(const IconCase& c, std::ostream* os)
{
    *os << c.Name;
}

class BuiltInIcon : public testing::TestWithParam<IconCase> {};

// One 32 x 32 image with its colour table, colour bits and AND mask, and
// the mask really makes the corners transparent.
TEST_P(BuiltInIcon, IsOneImageWithColourTableAndMask)
{
    const IconCase& c = GetParam();
    const Bytes ico = c.Data();
    // 22 bytes of icon header and single directory entry, then the 40-byte bitmap header: this
    // covers every fixed offset read below.
    ASSERT_GE(ico.size(), 22u + 40u);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u) << "icon type";
    ASSERT_EQ(Le16(ico, 4), 1u) << "exactly one image";
    EXPECT_EQ(ico[6], 32);
    EXPECT_EQ(ico[7], 32);
    // The count is a single byte, so the 256 colours of an 8-bit icon do not fit and are stored as
    // 0.
    EXPECT_EQ(ico[8], c.Bits == 4 ? 16 : 0) << "colour count";
    EXPECT_EQ(Le16(ico, 12), unsigned(c.Bits));
    const std::uint32_t size = Le32(ico, 14);
    const std::uint32_t offset = Le32(ico, 18);
    ASSERT_EQ(offset, 22u);
    // The image data must run exactly to the end of the file, with nothing after it.
    ASSERT_EQ(std::size_t(offset) + size, ico.size());

    const Bytes dib = ico.subspan(offset);
    EXPECT_EQ(Le32(dib, 0), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(Le32(dib, 4), 32u);
    EXPECT_EQ(Le32(dib, 8), 64u) << "height covers colour bits and mask";
    EXPECT_EQ(Le16(dib, 14), unsigned(c.Bits));
    EXPECT_EQ(Le32(dib, 16), 0u) << "uncompressed";
    // Four bytes for each of 2^Bits colours: 64 bytes at 4 bits, 1024 at 8.
    const std::size_t palette = 4u << c.Bits;
    const std::size_t colourRows = 32u * (32u * c.Bits / 8u);
    const std::size_t maskRows = 32u * 4u;
    // Colour rows need no padding at this width, and a mask row is 32 bits, 4 bytes. At 4 bits the
    // sum is 40 + 64 + 512 + 128 = 744, at 8 bits 40 + 1024 + 1024 + 128 = 2216.
    ASSERT_EQ(size, 40u + palette + colourRows + maskRows) << "AND mask present";

    const Bytes mask = dib.subspan(40 + palette + colourRows);
    // Mask rows are stored bottom-up with the leftmost pixel in the highest bit, and a set bit
    // means transparent. Pixel (0, 0) is bit 7 of byte 124; (31, 0) is bit 0 of byte 127.
    auto transparent = [&](int x, int y) { return (mask[(31 - y) * 4 + x / 8] >> (7 - x % 8)) & 1; };
    int opaque = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            opaque += !transparent(x, y);
    EXPECT_TRUE(transparent(0, 0) && transparent(31, 0) && transparent(0, 31) && transparent(31, 31));
    EXPECT_GT(opaque, 32 * 32 / 3) << "the picture itself is drawn";
}

INSTANTIATE_TEST_SUITE_P(Assets, BuiltInIcon,
                         testing::Values(IconCase{"Application", assets::ApplicationIco, 4},
                                         IconCase{"Splash", assets::SplashIco, 8}),
                         [](const auto& info) { return std::string(info.param.Name); });

using Rgb = std::tuple<int, int, int>;

TEST(ArrowGlyph, IsUncompressed24BitTwentyByThirtySix)
{
    const Bytes bmp = assets::ArrowBmp();
    ASSERT_GE(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(Le32(bmp, 2), bmp.size());
    EXPECT_EQ(Le32(bmp, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(std::int32_t(Le32(bmp, 18)), 20);
    // A positive height means that the bottom row is stored first, which ArrowPixel relies on.
    EXPECT_EQ(std::int32_t(Le32(bmp, 22)), 36) << "bottom-up rows";
    EXPECT_EQ(Le16(bmp, 26), 1u);
    EXPECT_EQ(Le16(bmp, 28), 24u);
    EXPECT_EQ(Le32(bmp, 30), 0u) << "BI_RGB";
    // Twenty pixels of three bytes make 60, already a multiple of four, so rows carry no padding
    // and the pixels take 2160 bytes.
    EXPECT_EQ(Le32(bmp, 10) + 36u * 60u, bmp.size());
}

// Pixel (x, y) with y counted from the top.
Rgb ArrowPixel(int x, int y)
{
    const Bytes bmp = assets::ArrowBmp();
    // Row 35 is stored first, so y = 35 starts right at the pixel data and y = 0 lies 35 rows
    // further on.
    const std::size_t at = Le32(bmp, 10) + std::size_t(35 - y) * 60 + std::size_t(x) * 3;
    // The file keeps blue, green, red; the order is turned round here.
    return {bmp[at + 2], bmp[at + 1], bmp[at]};
}

TEST(ArrowGlyph, UsesOnlyWhiteBlackAndPeriwinkleWithWhiteAtBottomLeft)
{
    const Rgb white{255, 255, 255}, black{0, 0, 0}, periwinkle{128, 128, 255};
    std::set<Rgb> used;
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 20; ++x)
            used.insert(ArrowPixel(x, y));
    // Equality works both ways: no fourth colour may appear, and each of the three must be used.
    EXPECT_EQ(used, (std::set<Rgb>{white, black, periwinkle}));
    EXPECT_EQ(ArrowPixel(0, 35), white) << "the transparent colour";
}

// A shaft over a wider head that narrows to a point at the bottom,
// symmetric, and every filled pixel enclosed by the black outline.
TEST(ArrowGlyph, PointsDownAndIsOutlined)
{
    const Rgb periwinkle{128, 128, 255}, white{255, 255, 255};
    // Number of filled pixels in each row, from which the shape is judged below.
    std::vector<int> fill(36, 0);
    for (int y = 0; y < 36; ++y)
        for (int x = 0; x < 20; ++x) {
            EXPECT_EQ(ArrowPixel(x, y), ArrowPixel(19 - x, y)) << x << "," << y;
            if (ArrowPixel(x, y) != periwinkle)
                continue;
            ++fill[y];
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                const bool inside = nx >= 0 && nx < 20 && ny >= 0 && ny < 36;
                // The bounds are tested first, so ArrowPixel is not called outside the picture. A
                // neighbour may be black or more fill; white or the picture's edge means a gap in
                // the outline.
                EXPECT_TRUE(inside && ArrowPixel(nx, ny) != white) << "fill not outlined at " << x << "," << y;
            }
        }
    int widest = 0, first = -1, last = -1;
    for (int y = 0; y < 36; ++y)
        if (fill[y]) {
            if (first < 0)
                first = y;
            last = y;
            // Strictly greater, so the topmost of equally wide rows is kept.
            if (fill[y] > fill[widest])
                widest = y;
        }
    // Without any fill, first and last would still be -1 and could not index the rows below.
    ASSERT_GE(first, 0);
    EXPECT_GT(widest, 18) << "the head is in the lower half";
    // With a widest row of 16, the top row may have at most 8 filled pixels and the bottom one at
    // most 4.
    EXPECT_LT(fill[first] * 2, fill[widest] + 2) << "a narrow shaft on top";
    EXPECT_LE(fill[last] * 4, fill[widest]) << "a point at the bottom";
}

}  // namespace
