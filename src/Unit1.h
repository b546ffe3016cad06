// The splash window: flashing title, credits, and the loading gauge that
// leads to the board window. It is the program's main window.
#pragma once

#include "Application.h"

class TForm1 : public TForm {
public:
    TForm1();

    TLabel* Label1;
    TLabel* Label2;
    TButton* Button1;
    TButton* Button2;
    TLabel* Label3;
    TLabel* Label4;
    TTimer* Timer1;
    TGauge* Gauge1;
    TLabel* Label5;
    TLabel* Label6;
    TTimer* Timer2;
    TImage* Image1;

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void FormActivate(TObject* Sender);
};

extern TForm1* Form1;

// The value the gauge shows at the next loading step, 0 to 100.
extern int LoadStep;
