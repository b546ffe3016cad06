/*
 * Shows fixed credits, contest text and two pictures, with one way out: the button and the frame's
 * close share a handler that closes the window. Everything is set up once in the constructor, and
 * no handler here touches another form.
 */
#include "Unit7.h"

#include "Assets.h"
#include "Credits.h"

#include <string>

TForm7* Form7 = nullptr;

TForm7::TForm7()
    : TForm({.Name = "Form7",
             .Caption = "Contact..",
             .ClientWidth = 454,
             .ClientHeight = 239,
             .Role = TWindowRole::Dialog})
{
    // Building the image reads only the JPEG's header; the pixels are decoded when the picture is
    // first asked for.
    Image2 = Add<TImage>({.Name = "Image2", .Box = {8, 24, 73, 81}, .Jpeg = assets::StandJpg(), .Transparent = true});
    // The caption starts from a std::string so that each + joins text; a bare literal would act as
    // a pointer, and two pointers cannot be added.
    Label1 = Add<TLabel>(
        {.Name = "Label1",
         .Box = {120, 72, 210, 13},
         .Caption = std::string("Programmé par ") + credits::AuthorName + " [" + credits::AuthorHandle + "]",
         .Font = TFont{.Color = clActiveCaption}});
    Label3 = Add<TLabel>({.Name = "Label3",
                          .Box = {8, 208, 200, 13},
                          .Caption = std::string("E-mail : ") + credits::AuthorEmail,
                          .Font = TFont{.Bold = true, .Color = clBlack}});
    Label2 = Add<TLabel>({.Name = "Label2",
                          .Box = {168, 24, 102, 24},
                          .Caption = "Quarvel",
                          .Font = TFont{.Height = 21, .Color = clBlack}});
    Label4 = Add<TLabel>({.Name = "Label4", .Box = {80, 120, 272, 13}, .Caption = credits::ContestRulesLine1});
    Label5 = Add<TLabel>({.Name = "Label5", .Box = {88, 144, 239, 13}, .Caption = credits::ContestRulesLine2});
    Image1 = Add<TImage>({.Name = "Image1", .Box = {376, 24, 65, 81}, .Jpeg = assets::WolfJpg()});
    Label6 = Add<TLabel>(
        {.Name = "Label6", .Box = {8, 8, 76, 13}, .Caption = "Décembre 2006", .Font = TFont{.Color = clRed}});
    // As the default button it has the focus once the window is shown.
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {312, 184, 121, 41},
                            .Caption = "&Fermer",
                            .TabOrder = 0,
                            .Default = true,
                            .OnClick = Handler(this, &TForm7::Button1Click)});
}

void TForm7::CloseRequest()
{
    Button1Click(this);
}

void TForm7::Button1Click(TObject*)
{
    Close();
}
