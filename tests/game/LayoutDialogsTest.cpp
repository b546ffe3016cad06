// The five dialogs' controls, as their designs give them.
#include "GameTest.h"
#include "Layout.h"

#include <cstddef>
#include <string>
#include <vector>

using K = TControlKind;

// The default button is "&Non", although "&Oui" comes first in the tab order. An Enter pressed by
// reflex therefore keeps the game going; were the default lost, the focus would fall on "&Oui" and
// Enter would quit.
TEST(Layout, QuitConfirmation)
{
    ProgramHarness h({.run = false});
    CheckLayout(
        *Form3,
        {
            {.name = "Label1", .kind = K::Label, .box = {64, 24, 142, 13}, .caption = "Voulez vous vraiment quitter ?"},
            {.name = "Button1", .kind = K::Button, .box = {32, 64, 75, 25}, .caption = "&Oui", .tabOrder = 0},
            {.name = "Button2",
             .kind = K::Button,
             .box = {160, 64, 75, 25},
             .caption = "&Non",
             .tabOrder = 1,
             .isDefault = true},
        });
}

// This design names no default button. Enter still answers, because "&Ok" is the only tab stop and
// so gets the focus when the window comes up.
TEST(Layout, FullColumnAlert)
{
    ProgramHarness h({.run = false});
    CheckLayout(
        *Form4,
        {
            {.name = "Label1",
             .kind = K::Label,
             .box = {48, 24, 126, 13},
             .caption = "Le segment est plein !",
             .font = {.Bold = true}},
            {.name = "Label2", .kind = K::Label, .box = {48, 48, 120, 13}, .caption = ">> choisissez un autre <<"},
            {.name = "Button1", .kind = K::Button, .box = {64, 96, 97, 25}, .caption = "&Ok", .tabOrder = 0},
        });
}

// S is white only in the design: the judge's win gives it the winner's colour before the player
// sees the sentence that runs from Label2 through the disc to Label3. Checking white here makes
// sure that a colour seen in play was really set by a win.
TEST(Layout, WinnerWindow)
{
    ProgramHarness h({.run = false});
    CheckLayout(
        *Form5,
        {
            {.name = "Label1",
             .kind = K::Label,
             .box = {128, 24, 108, 24},
             .caption = "Félicitations !",
             .font = {.Height = 21, .Color = clActiveCaption}},
            {.name = "Label2", .kind = K::Label, .box = {104, 72, 30, 20}, .caption = "Les ", .font = {.Height = 16}},
            {.name = "S", .kind = K::Shape, .box = {160, 64, 33, 33}, .color = clWhite},
            {.name = "Label3",
             .kind = K::Label,
             .box = {216, 72, 63, 20},
             .caption = "gagnent.",
             .font = {.Height = 16}},
            {.name = "Button1",
             .kind = K::Button,
             .box = {64, 144, 105, 33},
             .caption = "&Rejouer",
             .tabOrder = 0,
             .isDefault = true},
            {.name = "Button2", .kind = K::Button, .box = {208, 144, 99, 33}, .caption = "&Quitter", .tabOrder = 1},
        });
}

// Both shapes have the same size and top, yellow on the left and red on the right, with the sign
// between them: it spans 160 to 179, inside the gap from 121 to 216.
TEST(Layout, DrawWindow)
{
    ProgramHarness h({.run = false});
    CheckLayout(
        *Form6,
        {
            {.name = "Shape1", .kind = K::Shape, .box = {80, 24, 41, 49}, .color = clYellow},
            {.name = "Shape2", .kind = K::Shape, .box = {216, 24, 41, 49}, .color = clRed},
            {.name = "Label1", .kind = K::Label, .box = {160, 32, 19, 37}, .caption = "=", .font = {.Height = 32}},
            {.name = "Button1",
             .kind = K::Button,
             .box = {48, 104, 105, 33},
             .caption = "&Rejouer",
             .tabOrder = 0,
             .isDefault = true},
            {.name = "Button2", .kind = K::Button, .box = {192, 104, 105, 33}, .caption = "&Quitter", .tabOrder = 1},
        });
}

// The numbers in the names follow neither the reading order nor the position, so controls must be
// looked up by name. For the images, the picture's own size is checked apart from the box: Image2
// holds 380 by 308 pixels in a box of 73 by 81.
TEST(Layout, ContactWindow)
{
    ProgramHarness h({.run = false});
    CheckLayout(
        *Form7,
        {
            {.name = "Image2", .kind = K::Image, .box = {8, 24, 73, 81}, .transparent = true, .picture = {380, 308}},
            {.name = "Label1",
             .kind = K::Label,
             .box = {120, 72, 210, 13},
             .caption = "Programmé par Mathis Varennec [Varko]",
             .font = {.Color = clActiveCaption}},
            {.name = "Label3",
             .kind = K::Label,
             .box = {8, 208, 200, 13},
             .caption = "E-mail : varko@example.org",
             .font = {.Bold = true, .Color = clBlack}},
            {.name = "Label2",
             .kind = K::Label,
             .box = {168, 24, 102, 24},
             .caption = "Quarvel",
             .font = {.Height = 21, .Color = clBlack}},
            {.name = "Label4",
             .kind = K::Label,
             .box = {80, 120, 272, 13},
             .caption = "Ce jeu respecte le règlement du Concours des Petits Jeux,"},
            {.name = "Label5",
             .kind = K::Label,
             .box = {88, 144, 239, 13},
             .caption = "tel que publié sur http://concours.example.org"},
            {.name = "Image1", .kind = K::Image, .box = {376, 24, 65, 81}, .picture = {250, 351}},
            {.name = "Label6",
             .kind = K::Label,
             .box = {8, 8, 76, 13},
             .caption = "Décembre 2006",
             .font = {.Color = clRed}},
            {.name = "Button1",
             .kind = K::Button,
             .box = {312, 184, 121, 41},
             .caption = "&Fermer",
             .tabOrder = 0,
             .isDefault = true},
        });
}

// No two controls of a dialog overlap.
TEST(Layout, DialogControlsDoNotOverlap)
{
    // Only the dialogs are checked, since the board could not pass: its discs share a pixel with
    // their neighbours, and its Image1 lies under nearly everything else.
    ProgramHarness h({.run = false});
    for (const TForm* form : h.dialogs()) {
        const auto& controls = form->Controls();
        // Starting b after a takes each pair once and never compares a control with itself, which
        // would always count as an overlap.
        for (std::size_t a = 0; a < controls.size(); ++a)
            for (std::size_t b = a + 1; b < controls.size(); ++b) {
                const TRect p = controls[a]->FormRect();
                const TRect q = controls[b]->FormRect();
                // Two boxes are apart when one ends before the other begins, in either direction;
                // a single true term is enough. Equality counts as apart, because Left + Width is
                // the first pixel beyond the box. In the contact window, Label6 and Image2 share
                // columns 8 to 80, but Label6 ends at 8 + 13 = 21 and Image2 begins at 24, so the
                // third term holds.
                const bool apart = p.Left + p.Width <= q.Left || q.Left + q.Width <= p.Left ||
                                   p.Top + p.Height <= q.Top || q.Top + q.Height <= p.Top;
                EXPECT_TRUE(apart) << form->Name() << ": " << controls[a]->Name() << " and " << controls[b]->Name();
            }
    }
}
