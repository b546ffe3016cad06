#include "Unit1.h"

#include "Assets.h"
#include "Credits.h"
#include "Unit2.h"
#include "Unit3.h"

#include <string>

TForm1* Form1 = nullptr;
int LoadStep = 0;

namespace {
const TFont SmallGrey{.Color = clInactiveCaptionText};
}

TForm1::TForm1()
    : TForm({.Name = "Form1",
             .Caption = "Bienvenue à Quarvel",
             .ClientWidth = 561,
             .ClientHeight = 265,
             .Icon = assets::SplashIco()})
{
    LoadStep = 0;

    Image1 = Add<TImage>({.Name = "Image1", .Box = {0, 0, 561, 265}, .Jpeg = assets::SplashJpg()});
    Label1 =
        Add<TLabel>({.Name = "Label1",
                     .Box = {200, 16, 0, 0},
                     .Caption = "Quarvel",
                     .Font = TFont{.Name = "Haettenschweiler", .Height = 27, .Bold = true, .Color = clActiveCaption}});
    Label2 = Add<TLabel>(
        {.Name = "Label2",
         .Box = {88, 72, 0, 0},
         .Caption = std::string("Programmé par : ") + credits::AuthorHandle + " (" + credits::AuthorEmail + ")",
         .Font = TFont{.Height = 13, .Bold = true, .Color = clYellow}});
    Label3 = Add<TLabel>({.Name = "Label3", .Box = {464, 0, 76, 13}, .Caption = "Décembre 2006", .Font = SmallGrey});
    Label4 =
        Add<TLabel>({.Name = "Label4", .Box = {24, 208, 0, 0}, .Caption = credits::ContestLabel, .Font = SmallGrey});
    Gauge1 = Add<TGauge>({.Name = "Gauge1", .Box = {80, 128, 393, 25}, .Visible = false});
    Label5 =
        Add<TLabel>({.Name = "Label5", .Box = {24, 224, 0, 0}, .Caption = credits::ContestAddress, .Font = SmallGrey});
    Label6 = Add<TLabel>({.Name = "Label6",
                          .Box = {88, 112, 84, 13},
                          .Caption = "Chargement ...",
                          .Font = TFont{.Bold = true, .Color = clYellow},
                          .Visible = false});
    Button1 = Add<TButton>({.Name = "Button1",
                            .Box = {192, 200, 153, 25},
                            .Caption = "&Jouer",
                            .TabOrder = 0,
                            .Default = true,
                            .OnClick = Handler(this, &TForm1::Button1Click)});
    Button2 = Add<TButton>({.Name = "Button2",
                            .Box = {384, 200, 153, 25},
                            .Caption = "&Quitter",
                            .TabOrder = 1,
                            .OnClick = Handler(this, &TForm1::Button2Click)});
    // Hidden, the title's flashes show nothing. Letting them pass may leave
    // the title in another colour than with every flash run, which no one
    // ever sees: the splash is hidden only until the loop first shows it,
    // before its first flash is due, and for good once the board has taken
    // its place.
    Timer1 = AddTimer({.Name = "Timer1",
                       .Interval = 200,
                       .Enabled = true,
                       .OnTimer = Handler(this, &TForm1::Timer1Timer),
                       .Quiet = [this] { return Visible() ? 0 : TTimer::Forever; }});
    // Ten milliseconds per step, so that the hundred steps are seen to run.
    Timer2 =
        AddTimer({.Name = "Timer2", .Interval = 10, .Enabled = false, .OnTimer = Handler(this, &TForm1::Timer2Timer)});

    OnActivate = Handler(this, &TForm1::FormActivate);
}

void TForm1::Button2Click(TObject*)
{
    MessageBeep(MB_OK);
    Form3->Show();
}

void TForm1::Button1Click(TObject*)
{
    Label6->SetVisible(true);
    Gauge1->SetVisible(true);
    Timer2->SetEnabled(true);
}

void TForm1::Timer1Timer(TObject*)
{
    // The stored colour decides: clActiveCaption is never clBlue, whatever
    // the desktop paints it with.
    if (Label1->Font().Color == clBlue)
        Label1->SetFontColor(clRed);
    else
        Label1->SetFontColor(clBlue);
}

void TForm1::Timer2Timer(TObject*)
{
    Gauge1->SetProgress(LoadStep);
    LoadStep = LoadStep + 1;
    if (LoadStep == 100) {
        Timer2->SetEnabled(false);
        Form2->Show();
        Hide();
    }
}

void TForm1::FormActivate(TObject*)
{
    LoadStep = 0;
}
