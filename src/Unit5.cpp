/*
 * Announces the winner and offers another game or the way out. Showing the window resets Form2's
 * board. Replaying switches Form2's Timer2 on again, while quitting hands over to Form3 and leaves
 * the timer as it is. The disc S holds the winner's colour, which the accessible sentence is built
 * from.
 */
#include "Unit5.h"

#include "Unit2.h"
#include "Unit3.h"

#include <string>

TForm5* Form5 = nullptr;

TForm5::TForm5()
    : TForm({.Name = "Form5",
             .Caption = "Félicitations..",
             .ClientWidth = 357,
             .ClientHeight = 192,
             .Role = TWindowRole::Dialog})
{
    Label1 = Add<TLabel>({.Name = "Label1",
                          .Box = {128, 24, 108, 24},
                          .Caption = "Félicitations !",
                          .Font = TFont{.Height = 21, .Color = clActiveCaption}});
    Label2 = Add<TLabel>({.Name = "Label2", .Box = {104, 72, 30, 20}, .Caption = "Les ", .Font = TFont{.Height = 16}});
    S = Add<TShape>({.Name = "S", .Box = {160, 64, 33, 33}, .Brush = clWhite});
    Label3 =
        Add<TLabel>({.Name = "Label3", .Box = {216, 72, 63, 20}, .Caption = "gagnent.", .Font = TFont{.Height = 16}});
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {64, 144, 105, 33},
                            .Caption = "&Rejouer",
                            .TabOrder = 0,
                            .Default = true,
                            .OnClick = Handler(this, &TForm5::Button1Click)});
    Button2 = Add<TButton>({.Name = "Button2",
                            .Box = {208, 144, 99, 33},
                            .Caption = "&Quitter",
                            .TabOrder = 1,
                            .OnClick = Handler(this, &TForm5::Button2Click)});
    // Runs on each change from hidden to shown, before the window becomes visible, so the board is
    // already reset when the player sees it.
    OnShow = Handler(this, &TForm5::FormShow);
}

void TForm5::CloseRequest()
{
    Button1Click(this);
}

std::vector<TAccessibleText> TForm5::AccessibleTexts() const
{
    const TColor winner = S->BrushColor();
    // Each colour word carries its own trailing space: a yellow disc gives "Les " + "jaunes " +
    // "gagnent.". With another brush, such as the initial white, the word is simply left out.
    const char* colour = winner == clRed ? "rouges " : winner == clYellow ? "jaunes " : "";
    return {{{Label1}, Label1->Caption()}, {{Label2, S, Label3}, Label2->Caption() + colour + Label3->Caption()}};
}

void TForm5::Button2Click(TObject*)
{
    // Hidden first, so that the confirmation does not open over a window the player has already
    // answered.
    Hide();
    Form3->Show();
}

void TForm5::Button1Click(TObject*)
{
    Form2->Timer2->SetEnabled(true);
    Hide();
    Close();
}

void TForm5::FormShow(TObject*)
{
    Form2->ResetBoard();
}
