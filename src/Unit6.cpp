/*
 * Announces a draw and offers another game or the way out. Showing the window resets Form2's board
 * through the OnShow handler. Form2's Timer2 is stopped on the way to the quit confirmation and
 * started again by a replay, so the two exits leave it in opposite states.
 */
#include "Unit6.h"

#include "Unit2.h"
#include "Unit3.h"

#include <string>

TForm6* Form6 = nullptr;

TForm6::TForm6()
    : TForm({.Name = "Form6",
             .Caption = "Egalité..",
             .ClientWidth = 334,
             .ClientHeight = 166,
             .Role = TWindowRole::Dialog})
{
    Shape1 = Add<TShape>({.Name = "Shape1", .Box = {80, 24, 41, 49}, .Brush = clYellow});
    Shape2 = Add<TShape>({.Name = "Shape2", .Box = {216, 24, 41, 49}, .Brush = clRed});
    Label1 = Add<TLabel>({.Name = "Label1", .Box = {160, 32, 19, 37}, .Caption = "=", .Font = TFont{.Height = 32}});
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {48, 104, 105, 33},
                            .Caption = "&Rejouer",
                            .TabOrder = 0,
                            .Default = true,
                            .OnClick = Handler(this, &TForm6::Button1Click)});
    Button2 = Add<TButton>({.Name = "Button2",
                            .Box = {192, 104, 105, 33},
                            .Caption = "&Quitter",
                            .TabOrder = 1,
                            .OnClick = Handler(this, &TForm6::Button2Click)});
    OnShow = Handler(this, &TForm6::FormShow);
}

void TForm6::CloseRequest()
{
    Button1Click(this);
}

std::vector<TAccessibleText> TForm6::AccessibleTexts() const
{
    // One entry covers three controls, because the discs carry their meaning by colour alone and
    // "=" means little without them.
    return {{{Shape1, Label1, Shape2}, "Les jaunes et les rouges sont à égalité."}};
}

void TForm6::Button2Click(TObject*)
{
    MessageBeep(MB_OK);
    // The timer stays off while Form3 asks its question; answering "&Non" there turns it on again.
    Form2->Timer2->SetEnabled(false);
    Hide();
    Form3->Show();
}

void TForm6::Button1Click(TObject*)
{
    Hide();
    Form2->Timer2->SetEnabled(true);
    Close();
}

void TForm6::FormShow(TObject*)
{
    // The reset happens at showing time, so neither button has to clear the board.
    Form2->ResetBoard();
}
