// The draw window: a yellow disc, "=", a red disc.
#pragma once

#include "Application.h"

#include <vector>

class TForm6 : public TForm {
public:
    TForm6();

    TShape* Shape1;    // the yellow disc
    TShape* Shape2;    // the red disc
    TLabel* Label1;    // "="
    TButton* Button1;  // "&Rejouer"
    TButton* Button2;  // "&Quitter"

    void Button2Click(TObject* Sender);
    void Button1Click(TObject* Sender);
    void FormShow(TObject* Sender);

    // Closing it from its frame is "&Rejouer", so that the judge runs again.
    void CloseRequest() override;
    // The two discs and "=" read as one sentence.
    std::vector<TAccessibleText> AccessibleTexts() const override;
};

extern TForm6* Form6;
