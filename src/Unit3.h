// The quit confirmation, shown by every "&Quitter" of the program.
#pragma once

#include "Application.h"

class TForm3 : public TForm {
public:
    TForm3();

    TLabel* Label1;    // "Voulez vous vraiment quitter ?"
    TButton* Button1;  // "&Oui"
    TButton* Button2;  // "&Non"

    void Button1Click(TObject* Sender);
    void Button2Click(TObject* Sender);

    // Closing it from its frame answers "&Non".
    void CloseRequest() override;
};

extern TForm3* Form3;
