/*
 * Runs a yes/no dialog around quitting. One button terminates the application; the other switches
 * Form2's Timer2 back on and closes the window. The frame's close button takes that second path,
 * so dismissing the dialog never ends the program.
 */
#include "Unit3.h"

#include "Unit2.h"

#include <string>

TForm3* Form3 = nullptr;

TForm3::TForm3()
    : TForm({.Name = "Form3",
             .Caption = "Confirmation",
             .ClientWidth = 278,
             .ClientHeight = 98,
             .Role = TWindowRole::Dialog})
{
    Label1 = Add<TLabel>({.Name = "Label1", .Box = {64, 24, 142, 13}, .Caption = "Voulez vous vraiment quitter ?"});
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {32, 64, 75, 25},
                            .Caption = "&Oui",
                            .TabOrder = 0,
                            .OnClick = Handler(this, &TForm3::Button1Click)});
    // Being the default button, it gets the focus when the dialog is shown, so quitting takes a
    // deliberate choice.
    Button2 = Add<TButton>({.Name = "Button2",
                            .Box = {160, 64, 75, 25},
                            .Caption = "&Non",
                            .TabOrder = 1,
                            .Default = true,
                            .OnClick = Handler(this, &TForm3::Button2Click)});
}

void TForm3::CloseRequest()
{
    Button2Click(this);
}

void TForm3::Button1Click(TObject*)
{
    Application->Terminate();
}

void TForm3::Button2Click(TObject*)
{
    // Needed because a caller may have stopped the timer: Form6 does so before showing this
    // dialog.
    Form2->Timer2->SetEnabled(true);
    Close();
}
