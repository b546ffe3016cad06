// The contact window: title, credits, the contest's rules, two pictures.
#pragma once

#include "Application.h"

class TForm7 : public TForm {
public:
    TForm7();

    TLabel* Label1;    // "Programmé par Mathis Varennec [Varko]"
    TLabel* Label3;    // "E-mail : ..."
    TLabel* Label2;    // "Quarvel"
    TLabel* Label4;    // the contest's rules, first line
    TLabel* Label5;    // the contest's rules, second line
    TImage* Image1;    // the wolf picture
    TButton* Button1;  // "&Fermer"
    TLabel* Label6;    // "Décembre 2006"
    TImage* Image2;    // the stand picture

    void Button1Click(TObject* Sender);

    // Closing it from its frame is "&Fermer".
    void CloseRequest() override;
};

extern TForm7* Form7;
