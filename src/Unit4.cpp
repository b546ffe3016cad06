/*
 * Shows a short alert with one button, whose only effect is to close the window. The frame's close
 * button is routed through the same handler, so both ways out behave alike. No other form or timer
 * is touched here.
 */
#include "Unit4.h"

#include <string>

TForm4* Form4 = nullptr;

TForm4::TForm4()
    : TForm(
          {.Name = "Form4", .Caption = "Alerte !", .ClientWidth = 224, .ClientHeight = 147, .Role = TWindowRole::Alert})
{
    Label1 = Add<TLabel>({.Name = "Label1",
                          .Box = {48, 24, 126, 13},
                          .Caption = "Le segment est plein !",
                          .Font = TFont{.Bold = true, .Color = clWindowText}});
    Label2 = Add<TLabel>({.Name = "Label2", .Box = {48, 48, 120, 13}, .Caption = ">> choisissez un autre <<"});
    // The only button, hence the only tab stop: the focus lands on it without it being marked as
    // default.
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {64, 96, 97, 25},
                            .Caption = "&Ok",
                            .TabOrder = 0,
                            .OnClick = Handler(this, &TForm4::Button1Click)});
}

void TForm4::CloseRequest()
{
    Button1Click(this);
}

void TForm4::Button1Click(TObject*)
{
    Close();
}
