// The board window by ear: what a screen reader says of the game, in the
// words of the game's own texts. The board's state is read from its
// controls, as everything else reads it; none of this changes what the
// window shows.
#include "Unit2.h"

#include <array>
#include <string>
#include <vector>

namespace {

const char* ColourWord(TColor colour)
{
    return colour == clRed ? "rouge" : colour == clYellow ? "jaune" : "vide";
}

const char* PlayerWord(TColor colour)
{
    return colour == clRed ? "Rouge" : colour == clYellow ? "Jaune" : "Personne";
}

std::string FreeCells(int free)
{
    return std::to_string(free) + (free == 1 ? " case libre." : " cases libres.");
}

}  // namespace

std::string TForm2::ColumnWords(int column) const
{
    std::string words;
    const int above = column + 7 * DiscsIn(column);
    for (int n = column; n < above; n += 7)
        words += (words.empty() ? "" : ", ") + std::string(ColourWord(S[n]->BrushColor()));
    return words;
}

// "Au tour de : jaune. Rouge : 200 points, jaune : 210 points. Colonne 4 :
// rouge." Only the columns that hold discs, each from the bottom, as the
// column buttons read them.
std::string TForm2::AccessibleDescription() const
{
    std::string text = std::string("Au tour de : ") + ColourWord(S43->BrushColor()) + ". Rouge : " + Panel2->Caption() +
                       " points, jaune : " + Panel3->Caption() + " points.";
    bool any = false;
    for (int c = 1; c <= 7; ++c) {
        const int discs = DiscsIn(c);
        if (discs == 0)
            continue;
        any = true;
        text += " Colonne " + std::to_string(c) + " : " + ColumnWords(c) + (discs == 6 ? ", pleine." : ".");
    }
    return any ? text : text + " Plateau vide.";
}

// A column button, as the focus lands on it: "De bas en haut : rouge,
// jaune. 4 cases libres.", "Vide." or, for a full column, "... Pleine.".
std::string TForm2::ControlDescription(const TWinControl& control) const
{
    for (int c = 1; c <= 7; ++c) {
        if (&control != B[c])
            continue;
        const int discs = DiscsIn(c);
        if (discs == 0)
            return "Vide.";
        return "De bas en haut : " + ColumnWords(c) + ". " +
               (discs == 6 ? std::string("Pleine.") : FreeCells(6 - discs));
    }
    return TForm::ControlDescription(control);
}

// The turn indicator reads as the board's description starts, "Au tour de :
// rouge", unlike the score headings beside it; the clock is read when
// asked.
std::vector<TAccessibleText> TForm2::AccessibleTexts() const
{
    return {{{Label1, S43}, std::string("Au tour de : ") + ColourWord(S43->BrushColor())},
            {{tps}, "Temps : " + tps->Caption(), true},
            {{L2}, L2->Caption()},
            {{L4}, L4->Caption()}};
}

// Once the disc has landed: "Rouge joue en colonne 4, rang 1. Rouge : 200
// points. Au tour de : jaune." The turn has passed already.
std::string TForm2::MoveWords(TColumn column, int disc) const
{
    const TColor mover = S[disc]->BrushColor();
    const int row = (disc - 1) / 7 + 1;
    const TPanel* score = mover == clRed ? Panel2 : Panel3;
    return std::string(PlayerWord(mover)) + " joue en colonne " + std::to_string(column.Number()) + ", rang " +
           std::to_string(row) + "." + (row == 6 ? " Colonne pleine. " : " ") + PlayerWord(mover) + " : " +
           score->Caption() + " points. Au tour de : " + ColourWord(S43->BrushColor()) + ".";
}

std::string TForm2::FullColumnWords(TColumn column) const
{
    return "La colonne " + std::to_string(column.Number()) +
           " est pleine. Au tour de : " + ColourWord(S43->BrushColor()) + ".";
}

std::string TForm2::NewGameWords() const
{
    return std::string("Nouvelle partie. Au tour de : ") + ColourWord(S43->BrushColor()) + ".";
}
