// Picture boxes: the header is checked when the form is built, the pixels
// decoded once, when first asked for; damaged data never gives half a picture.
#include "Assets.h"
#include "LayerTest.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace {

TEST_F(LayerTest, APictureIsCheckedWhenBuiltAndDecodedOnceWhenFirstAskedFor)
{
    auto* image = a->Add<TImage>({.Name = "Image", .Box = {0, 0, 65, 81}, .Jpeg = assets::WolfJpg()});
    EXPECT_EQ(image->PictureWidth(), 250);
    EXPECT_EQ(image->PictureHeight(), 351);

    const TRgbImage* picture = image->Picture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Width, 250);
    EXPECT_EQ(picture->Height, 351);
    EXPECT_EQ(picture->Pixels.size(), 250u * 351u * 3u);
    EXPECT_EQ(image->Picture(), picture);
    EXPECT_TRUE(backend.errors.empty());

    // Released once a window has its own copy, decoded again if asked for.
    const std::vector<std::uint8_t> pixels = picture->Pixels;
    image->ReleasePicture();
    const TRgbImage* again = image->Picture();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Pixels, pixels);
}

TEST_F(LayerTest, DamagedPictureData)
{
    // Not a JPEG picture at all: refused while the form is built.
    const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    EXPECT_THROW(a->Add<TImage>({.Name = "Gif", .Jpeg = gif}), EJPEGError);

    // A sound header over a cut body: the placeholder, and one error box.
    const auto wolf = assets::WolfJpg();
    const std::vector<std::uint8_t> cut(wolf.begin(), wolf.begin() + static_cast<long>(wolf.size() / 2));
    auto* image = a->Add<TImage>({.Name = "Cut", .Jpeg = cut});
    EXPECT_EQ(image->Picture(), nullptr);
    image->ReleasePicture();
    EXPECT_EQ(image->Picture(), nullptr);
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0].Title, "quarvel");
    EXPECT_EQ(backend.errors[0].Text.back(), '.');
}

}  // namespace
