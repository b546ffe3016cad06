// The contact window: title, credits, the contest's rules, two pictures.
#pragma once

#include "Application.h"

class TForm7 : public TForm {
public:
    TForm7();

    TLabel* Label1;
    TLabel* Label3;
    TLabel* Label2;
    TLabel* Label4;
    TLabel* Label5;
    TImage* Image1;
    TButton* Button1;
    TLabel* Label6;
    TImage* Image2;

    void Button1Click(TObject* Sender);

    // Closing it from its frame is "&Fermer".
    void CloseRequest() override;
};

extern TForm7* Form7;
