// The winner window: "Les", a disc in the winner's colour, "gagnent.".
#pragma once

#include "Application.h"

#include <vector>

class TForm5 : public TForm {
public:
    TForm5();

    TLabel* Label1;    // "Félicitations !"
    TLabel* Label2;    // "Les "
    TLabel* Label3;    // "gagnent."
    TShape* S;         // the disc in the winner's colour
    TButton* Button1;  // "&Rejouer"
    TButton* Button2;  // "&Quitter"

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
