// The winner window: "Les", a disc in the winner's colour, "gagnent.".
#pragma once

#include "Application.h"

class TForm5 : public TForm {
public:
    TForm5();

    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    TShape* S;
    TButton* Button1;
    TButton* Button2;

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormShow(TObject* Sender);

    // Closing it from its frame is "&Rejouer", so that the judge runs again.
    void CloseRequest() override;
    // The title, then the sentence "Les rouges gagnent." as one text: the
    // disc says the colour.
    std::vector<TAccessibleText> AccessibleTexts() const override;
};

extern TForm5* Form5;
