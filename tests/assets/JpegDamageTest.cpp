// Damaged JPEG data never ends the program and never yields half a picture:
// every fault is an EJPEGError carrying libjpeg's message.

#include "Assets.h"
#include "Jpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the asset into a vector, so that each case damages bytes of its own and the built-in data
// stays as it is.
Bytes Splash()
{
    const auto data = assets::SplashJpg();
    return {data.begin(), data.end()};
}

// Offset of the first byte after the start-of-scan header: entropy data.
std::size_t ScanDataStart(const Bytes& jpeg)
{
    // Starts past the two-byte start-of-image marker, then steps from segment to segment; each
    // length counts itself but not its marker, hence the 2 added to it.
    std::size_t at = 2;
    while (at + 4 <= jpeg.size()) {
        const std::size_t length = std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
        if (jpeg[at + 1] == 0xDA)
            return at + 2 + length;
        at += 2 + length;
    }
    // Zero means that no scan was found. A caller that subtracts from the result needs a real
    // offset, as the unsigned value would wrap round.
    return 0;
}

// Offset of the first byte after the length of the baseline frame header, where the precision
// stands; height and width follow in two bytes each. Only marker C0 is looked for, and 0 means it
// was not found.
std::size_t FrameHeader(const Bytes& jpeg)
{
    for (std::size_t at = 2; at + 4 <= jpeg.size();) {
        if (jpeg[at + 1] == 0xC0)
            return at + 4;
        at += 2 + (std::size_t(jpeg[at + 2]) << 8 | jpeg[at + 3]);
    }
    return 0;
}

Bytes WithSize(unsigned width, unsigned height)
{
    Bytes jpeg = Splash();
    const std::size_t sof = FrameHeader(jpeg);
    // High byte first, height before width: 65500 is 0xFFDC and is written as FF DC. Only the
    // header changes, so the compressed data still belongs to the 446 x 500 picture.
    jpeg[sof + 1] = std::uint8_t(height >> 8);
    jpeg[sof + 2] = std::uint8_t(height);
    jpeg[sof + 3] = std::uint8_t(width >> 8);
    jpeg[sof + 4] = std::uint8_t(width);
    return jpeg;
}

// Keeps the first `keep` bytes. A number beyond the file's size would lengthen it with zeros
// instead of cutting it.
Bytes Truncated(std::size_t keep)
{
    Bytes jpeg = Splash();
    jpeg.resize(keep);
    return jpeg;
}

// The range from + count must stay inside the file, as the indexing is not checked.
Bytes Overwritten(std::size_t from, std::size_t count, std::uint8_t value)
{
    Bytes jpeg = Splash();
    for (std::size_t i = from; i < from + count; ++i)
        jpeg[i] = value;
    return jpeg;
}

// One kind of damage, built afresh by Make in each test. WarningOnly decides what is expected when
// warnings are tolerated: a full picture if set, an EJPEGError if not.
struct DamageCase {
    const char* Name;
    std::function<Bytes()> Make;
    const char* MessagePart;   // expected in the message; "" for any message
    bool WarningOnly = false;  // damage libjpeg papers over when told to
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.Name;
}

class DamagedJpeg : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedJpeg, RaisesEJPEGErrorWithLibjpegMessage)
{
    const DamageCase& c = GetParam();
    const Bytes data = c.Make();
    try {
        const TRgbImage image = DecodeJpeg(data, TolerateWarnings::No);
        // Reached only when DecodeJpeg did not throw, which is a failure even for damage that
        // libjpeg reports merely as a warning.
        ADD_FAILURE() << "decoded a " << image.Width << " x " << image.Height << " picture";
    } catch (const EJPEGError& e) {
        const std::string message = e.what();
        EXPECT_FALSE(message.empty());
        EXPECT_NE(message.find(c.MessagePart), std::string::npos) << message;
    }
}

// Real errors stay errors when warnings are tolerated; papered-over damage
// still gives a picture of the full size, never part of one.
TEST_P(DamagedJpeg, ToleratingWarningsGivesFullPictureOrError)
{
    const DamageCase& c = GetParam();
    const Bytes data = c.Make();
    if (!c.WarningOnly) {
        EXPECT_THROW(DecodeJpeg(data, TolerateWarnings::Yes), EJPEGError);
        return;
    }
    const TRgbImage image = DecodeJpeg(data, TolerateWarnings::Yes);
    // The size comes from the frame header, which the warning-only cases leave intact, so it must
    // be the splash picture's own however much data is missing.
    EXPECT_EQ(image.Width, 446);
    EXPECT_EQ(image.Height, 500);
    EXPECT_EQ(image.Pixels.size(), 446u * 500u * 3u);
}

// Set during static initialisation; the lambdas below read it later, when their test calls Make.
const std::size_t SplashSize = assets::SplashJpg().size();

INSTANTIATE_TEST_SUITE_P(
    Jpeg, DamagedJpeg,
    testing::Values(
        DamageCase{"Empty", [] { return Bytes{}; }, "Empty input file"},
        DamageCase{"GifHeader", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0}; },
                   "Not a JPEG file: starts with 0x47 0x49"},
        DamageCase{"OnlyStartOfImage", [] { return Truncated(2); }, ""},
        DamageCase{"CutInTheHeaders", [] { return Truncated(120); }, ""},
        DamageCase{"HugeSize", [] { return WithSize(65500, 65500); }, "too large: 65500 x 65500"},
        DamageCase{"OneSideTooWide", [] { return WithSize(20000, 10); }, "too large"},
        DamageCase{"TooManyPixels", [] { return WithSize(10000, 10000); }, "too large"},
        DamageCase{"ZeroWidth", [] { return WithSize(0, 500); }, ""},
        DamageCase{"TwelveBitPrecision",
                   [] {
                       Bytes jpeg = Splash();
                       // Changes the precision alone, from 8 bits to 12, while the marker still
                       // says baseline.
                       jpeg[FrameHeader(jpeg)] = 12;
                       return jpeg;
                   },
                   ""},
        // From here on libjpeg reports the damage as warnings and, tolerated,
        // papers over it: missing data becomes grey.
        DamageCase{"CutBeforeTheScan", [] { return Truncated(ScanDataStart(Splash()) - 3); },
                   "Premature end of JPEG file", true},
        DamageCase{"CutInHalf", [] { return Truncated(SplashSize / 2); }, "Premature end of JPEG file", true},
        DamageCase{"EndMarkerMissing", [] { return Truncated(SplashSize - 2); }, "Premature end of JPEG file", true},
        DamageCase{"OverwrittenWithZeros", [] { return Overwritten(SplashSize / 3, 400, 0x00); }, "Corrupt JPEG data",
                   true},
        DamageCase{"RestartMarkerInjected",
                   [] {
                       Bytes jpeg = Splash();
                       // FF D3 is a restart marker, put over two bytes in the middle of the file,
                       // so the length of the data does not change.
                       jpeg[SplashSize / 2] = 0xFF;
                       jpeg[SplashSize / 2 + 1] = 0xD3;
                       return jpeg;
                   },
                   "Corrupt JPEG data", true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Tolerated warnings give the whole picture, rows after the damage filled
// in by libjpeg, and the undamaged rows exactly as in the intact file.
TEST(DamagedJpegTolerated, TruncatedFileGivesFullSizePicture)
{
    const TRgbImage intact = DecodeJpeg(assets::SplashJpg());
    const TRgbImage cut = DecodeJpeg(Truncated(SplashSize / 2), TolerateWarnings::Yes);
    ASSERT_EQ(cut.Width, intact.Width);
    ASSERT_EQ(cut.Height, intact.Height);
    // The sizes must match before std::equal below, which is given no end for the second range.
    ASSERT_EQ(cut.Pixels.size(), intact.Pixels.size());
    // The top 16 rows, 446 x 3 x 16 = 21408 bytes: their compressed data comes well before the
    // cut, so they must match byte for byte.
    const std::size_t firstRows = std::size_t(intact.Width) * 3 * 16;
    EXPECT_TRUE(std::equal(intact.Pixels.begin(), intact.Pixels.begin() + firstRows, cut.Pixels.begin()));
    // Shows that the cut did reach the picture; otherwise the comparison above would prove nothing
    // about damage.
    EXPECT_NE(cut.Pixels, intact.Pixels);
}

// Tolerance may change only what happens on a warning: a file that raises none must give identical
// pixels in both modes.
TEST(DamagedJpegTolerated, IntactFileDecodesTheSameEitherWay)
{
    EXPECT_EQ(DecodeJpeg(assets::SplashJpg(), TolerateWarnings::Yes).Pixels,
              DecodeJpeg(assets::SplashJpg(), TolerateWarnings::No).Pixels);
}

}  // namespace
