// The splash window: flashing title, credits, and the loading gauge that
// leads to the board window. It is the program's main window.
#pragma once

#include "Application.h"

class TForm1 : public TForm {
public:
    TForm1();

    TLabel* Label1;    // "Quarvel", the title that flashes red and blue
    TLabel* Label2;    // "Programmé par : Varko (...)"
    TButton* Button1;  // "&Jouer"
    TButton* Button2;  // "&Quitter"
    TLabel* Label3;    // "Décembre 2006"
    TLabel* Label4;    // the contest's name
    TTimer* Timer1;    // 200 ms: flashes the title
    TGauge* Gauge1;    // the loading gauge, hidden until "&Jouer"
    TLabel* Label5;    // the contest's address
    TLabel* Label6;    // "Chargement ...", hidden until "&Jouer"
    TTimer* Timer2;    // 10 ms: one loading step, then the board
    TImage* Image1;    // the splash picture

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void FormActivate(TObject* Sender);
};

extern TForm1* Form1;

// The value the gauge shows at the next loading step, 0 to 100.
extern int LoadStep;
