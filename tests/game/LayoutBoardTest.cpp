// The board window's controls, as its design gives them.
#include "GameTest.h"
#include "Layout.h"

#include <array>
#include <string>
#include <vector>

using K = TControlKind;

namespace {
const TFont Yellow{.Color = clYellow};
const TFont Grey{.Color = clInactiveCaptionText};
const TFont GreyBold{.Bold = true, .Color = clInactiveCaptionText};

std::vector<LayoutRow> BoardLayout()
{
    std::vector<LayoutRow> rows;
    rows.push_back(
        {.name = "Label2", .kind = K::Label, .box = {8, 16, 42, 13}, .caption = "matrice", .font = GreyBold});
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j)
            rows.push_back({.name = "lab" + std::to_string(7 * (i - 1) + j),
                            .kind = K::Label,
                            .box = {8 + 24 * (j - 1), 40 + 16 * (i - 1), 14, 13},
                            .caption = "lab",
                            .font = Grey});
    rows.push_back({.name = "Image1", .kind = K::Image, .box = {0, 0, 745, 489}, .picture = {640, 480}});
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 7; ++c)
            rows.push_back({.name = "S" + std::to_string(7 * (r - 1) + c),
                            .kind = K::Shape,
                            .box = {200 + 40 * (c - 1), 312 - 40 * (r - 1), 41, 41},
                            .color = clWhite});
    rows.push_back({.name = "tps",
                    .kind = K::Label,
                    .box = {56, 64, 79, 24},
                    .caption = "00:00:00",
                    .font = {.Height = 19, .Bold = true, .Color = clYellow}});
    rows.push_back({.name = "Panel1",
                    .kind = K::Panel,
                    .box = {528, 0, 153, 65},
                    .font = Yellow,
                    .color = clBlack,
                    .tabOrder = 0});
    rows.push_back({.name = "Label1",
                    .kind = K::Label,
                    .parent = "Panel1",
                    .box = {24, 24, 57, 13},
                    .caption = "Joueur en",
                    .font = GreyBold});
    rows.push_back({.name = "S43", .kind = K::Shape, .parent = "Panel1", .box = {88, 16, 41, 33}, .color = clRed});
    for (int c = 1; c <= 7; ++c)
        rows.push_back({.name = "B" + std::to_string(c),
                        .kind = K::BitBtn,
                        .box = {208 + 40 * (c - 1), 24, 25, 65},
                        .font = Yellow,
                        .tabOrder = c,
                        .glyph = true});
    rows.push_back({.name = "Button1",
                    .kind = K::Button,
                    .box = {552, 400, 113, 33},
                    .caption = "&Quitter",
                    .font = Yellow,
                    .tabOrder = 8});
    rows.push_back({.name = "GroupBox1",
                    .kind = K::GroupBox,
                    .box = {528, 120, 153, 177},
                    .caption = " Scores ",
                    .font = GreyBold,
                    .color = clBlack,
                    .tabOrder = 9});
    rows.push_back({.name = "L2",
                    .kind = K::Label,
                    .parent = "GroupBox1",
                    .box = {24, 40, 93, 13},
                    .caption = "Joueur en rouge",
                    .font = GreyBold});
    rows.push_back({.name = "L4",
                    .kind = K::Label,
                    .parent = "GroupBox1",
                    .box = {24, 112, 92, 13},
                    .caption = "Joueur en jaune",
                    .font = GreyBold});
    rows.push_back({.name = "Panel2",
                    .kind = K::Panel,
                    .parent = "GroupBox1",
                    .box = {16, 56, 113, 33},
                    .caption = "210",
                    .font = {.Bold = true, .Color = clRed},
                    .color = clYellow,
                    .tabOrder = 0});
    rows.push_back({.name = "Panel3",
                    .kind = K::Panel,
                    .parent = "GroupBox1",
                    .box = {16, 128, 113, 33},
                    .caption = "210",
                    .font = {.Bold = true, .Color = clYellow},
                    .color = clRed,
                    .tabOrder = 1});
    rows.push_back({.name = "Button2",
                    .kind = K::Button,
                    .box = {48, 400, 113, 33},
                    .caption = "&Contact",
                    .font = Yellow,
                    .tabOrder = 10});
    rows.push_back({.name = "Button3",
                    .kind = K::Button,
                    .box = {296, 400, 113, 33},
                    .caption = "&Rejouer",
                    .font = Yellow,
                    .tabOrder = 11});
    return rows;
}
}  // namespace

TEST(Layout, BoardWindow)
{
    ProgramHarness h({.run = false});
    CheckLayout(*Form2, BoardLayout());
}

// The corners of the two grids, as the design's tables give them.
TEST(Layout, BoardGridCorners)
{
    ProgramHarness h({.run = false});
    const struct {
        const char* name;
        int left;
        int top;
    } corners[] = {{"S1", 200, 312},  {"S7", 440, 312},  {"S36", 200, 112},   {"S42", 440, 112}, {"lab1", 8, 40},
                   {"lab7", 152, 40}, {"lab36", 8, 120}, {"lab42", 152, 120}, {"B1", 208, 24},   {"B7", 448, 24}};
    for (const auto& corner : corners) {
        SCOPED_TRACE(corner.name);
        const TControl* control = Form2->FindControl(corner.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->FormRect().Left, corner.left);
        EXPECT_EQ(control->FormRect().Top, corner.top);
    }
    // Each column button is centred over its column of discs.
    for (int c = 1; c <= 7; ++c) {
        const TRect button = Form2->B[c]->FormRect();
        const TRect disc = Form2->S[c]->FormRect();
        EXPECT_EQ(2 * button.Left + button.Width, 2 * disc.Left + disc.Width) << "column " << c;
    }
    EXPECT_EQ(Form2->S43->FormRect(), (TRect{616, 16, 41, 33}));
    EXPECT_EQ(Form2->Panel3->FormRect(), (TRect{544, 248, 113, 33}));
}

TEST(Layout, BoardMembersAreTheControlsOfTheirNames)
{
    ProgramHarness h({.run = false});
    for (int n = 1; n <= 42; ++n) {
        EXPECT_EQ(Form2->S[n], Form2->FindControl("S" + std::to_string(n)));
        EXPECT_EQ(Form2->lab[n], Form2->FindControl("lab" + std::to_string(n)));
    }
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(Form2->B[c], Form2->FindControl("B" + std::to_string(c)));
}
