// The full-column alert, shown by a click on a column that has no room.
#pragma once

#include "Application.h"

class TForm4 : public TForm {
public:
    TForm4();

    TLabel* Label1;    // "Le segment est plein !"
    TLabel* Label2;    // ">> choisissez un autre <<"
    TButton* Button1;  // "&Ok"

    void Button1Click(TObject* Sender);

    // Closing it from its frame is "&Ok".
    void CloseRequest() override;
};

extern TForm4* Form4;
