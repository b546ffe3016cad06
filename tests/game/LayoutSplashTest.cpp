// The splash window's controls, as its design gives them.
#include "GameTest.h"
#include "Layout.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using K = TControlKind;

TEST(Layout, SplashWindow)
{
    // The harness is built with .run = false, so the comparison sees the controls without the
    // program having been run through it.
    ProgramHarness h({.run = false});
    // Only the colour is named, so every other member of the font keeps its default.
    const TFont grey{.Color = clInactiveCaptionText};
    CheckLayout(
        *Form1,
        {
            {.name = "Image1", .kind = K::Image, .box = {0, 0, 561, 265}, .picture = {446, 500}},
            {.name = "Label1",
             .kind = K::Label,
             .box = {200, 16, 0, 0},
             .caption = "Quarvel",
             .font = {.Name = "Haettenschweiler", .Height = 27, .Bold = true, .Color = clActiveCaption}},
            {.name = "Label2",
             .kind = K::Label,
             .box = {88, 72, 0, 0},
             .caption = "Programmé par : Varko (varko@example.org)",
             .font = {.Height = 13, .Bold = true, .Color = clYellow}},
            {.name = "Label3", .kind = K::Label, .box = {464, 0, 76, 13}, .caption = "Décembre 2006", .font = grey},
            {.name = "Label4",
             .kind = K::Label,
             .box = {24, 208, 0, 0},
             .caption = "Concours des Petits Jeux",
             .font = grey},
            {.name = "Gauge1",
             .kind = K::Gauge,
             .box = {80, 128, 393, 25},
             .font = {},
             .color = clLime,
             .visible = false},
            {.name = "Label5",
             .kind = K::Label,
             .box = {24, 224, 0, 0},
             .caption = "http://concours.example.org",
             .font = grey},
            {.name = "Label6",
             .kind = K::Label,
             .box = {88, 112, 84, 13},
             .caption = "Chargement ...",
             .font = {.Bold = true, .Color = clYellow},
             .visible = false},
            {.name = "Button1",
             .kind = K::Button,
             .box = {192, 200, 153, 25},
             .caption = "&Jouer",
             .tabOrder = 0,
             .isDefault = true},
            {.name = "Button2", .kind = K::Button, .box = {384, 200, 153, 25}, .caption = "&Quitter", .tabOrder = 1},
        });
    // Its own icon, not the application's: one image of 32 x 32 at 256
    // colours (the application icon has 16).
    const auto icon = Form1->Icon();
    // An ICO file opens with a 6-byte header and one 16-byte entry for each image, which makes 22,
    // and the image's own bitmap header takes 40 more. The check must stop the test here, because
    // the reads below index the bytes directly.
    ASSERT_GE(icon.size(), 22u + 40u) << "the splash window has an icon of its own";
    // Joins two bytes, low byte first, as ICO files store them: 0x16 then 0x00 gives 22. It checks
    // no bounds, so the assertions around it must cover each position passed in.
    const auto word = [&](std::size_t at) { return icon[at] | icon[at + 1] << 8; };
    // Three 16-bit values, low byte first: reserved 0, type 1 for an icon, and a count of 1.
    // Copying them into ints makes a failure print numbers.
    EXPECT_EQ(std::vector<int>(icon.begin(), icon.begin() + 6), (std::vector<int>{0, 0, 1, 0, 1, 0}))
        << "an ICO file of one image";
    EXPECT_EQ(icon[6], 32) << "width";
    EXPECT_EQ(icon[7], 32) << "height";
    EXPECT_EQ(icon[8], 0) << "no palette count: 256 colours";
    // The image's offset is the last field of the entry, four bytes at 6 + 12 = 18, put together
    // from two 16-bit halves.
    const std::size_t image = static_cast<std::size_t>(word(18) | word(20) << 16);
    // The offset comes from the file itself, so the 40 header bytes behind it must lie inside the
    // data before the depth at image + 14 is read.
    ASSERT_LE(image + 40, icon.size());
    EXPECT_EQ(word(image + 14), 8) << "bits per pixel of the image itself";
    // The other windows must carry no icon of their own; an empty one stands for the
    // application's.
    for (const TForm* other : h.forms()) {
        if (other != Form1) {
            EXPECT_TRUE(other->Icon().empty()) << other->Name() << " has the application's icon";
        }
    }
}
