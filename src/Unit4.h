// The full-column alert, shown by a click on a column that has no room.
#pragma once

#include "Application.h"

class TForm4 : public TForm {
public:
    TForm4();

    TLabel* Label1;
    TLabel* Label2;
    TButton* Button1;

    void Button1Click(TObject* Sender);

    // Closing it from its frame is "&Ok".
    void CloseRequest() override;
};

extern TForm4* Form4;
