// The board window. The game lives in its controls: the fill colours of the
// discs S[1]..S[42] are the cells, the fill colour of S43 is the player in
// turn, and the captions of Panel2 and Panel3 are the two scores.
#pragma once

#include "Application.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A column of the board, 1 to 7. It is made only from a constant, checked
// when the program is compiled, so no other number can reach DropDisc.
class TColumn {
public:
    consteval TColumn(int number) : number_(number)
    {
        if (number < 1 || number > 7)
            throw "a column of the board is numbered 1 to 7";
    }
    constexpr int Number() const { return number_; }

private:
    int number_;
};

struct TFindings;

class TForm2 : public TForm {
public:
    TForm2();

    TLabel* Label2;                 // "matrice", over the matrix display
    std::array<TLabel*, 43> lab{};  // lab[1]..lab[42]
    TImage* Image1;                 // the board picture
    std::array<TShape*, 43> S{};    // S[1]..S[42]: column c, row r from the bottom is S[7 * (r - 1) + c]
    TLabel* tps;                    // the game clock, "00:00:00"
    TPanel* Panel1;                 // the turn indicator's black panel
    TLabel* Label1;                 // "Joueur en"
    TShape* S43;                    // the player in turn, red or yellow
    std::array<TBitBtn*, 8> B{};    // B[1]..B[7], one per column
    TButton* Button1;               // "&Quitter"
    TGroupBox* GroupBox1;           // " Scores "
    TLabel* L2;                     // "Joueur en rouge"
    TLabel* L4;                     // "Joueur en jaune"
    TPanel* Panel2;                 // red's score
    TPanel* Panel3;                 // yellow's score
    TButton* Button2;               // "&Contact"
    TButton* Button3;               // "&Rejouer"
    TTimer* Timer1;                 // 100 ms: mirrors the discs into BoardMatrix and lab
    TTimer* Timer2;                 // 50 ms: the clock, then the judge
    TTimer* Timer3;                 // 500 ms: turns the caption one character

    void Button1Click(TObject* Sender);
    void B1Click(TObject* Sender);
    void B2Click(TObject* Sender);
    void B3Click(TObject* Sender);
    void B4Click(TObject* Sender);
    void B5Click(TObject* Sender);
    void B6Click(TObject* Sender);
    void B7Click(TObject* Sender);
    void Timer1Timer(TObject* Sender);
    void Timer2Timer(TObject* Sender);
    void Timer3Timer(TObject* Sender);
    void FormCreate(TObject* Sender);
    void Button2Click(TObject* Sender);
    void Button3Click(TObject* Sender);
    void FormActivate(TObject* Sender);

    // A move in the column by the player in turn.
    void DropDisc(TColumn column);
    // A new game: scores, clock start, white discs. The turn stays.
    void ResetBoard();

    // Closing the board from its frame asks, as "&Quitter" does.
    void CloseRequest() override;

    // What a screen reader hears of the game, defined in BoardSpeech.cpp:
    // the window reads the turn, the scores and each column that holds
    // discs; each column button reads its column from the bottom; the turn
    // indicator reads whose turn it is and the clock is read when asked,
    // never announced.
    std::string AccessibleDescription() const override;
    std::string ControlDescription(const TWinControl& control) const override;
    std::vector<TAccessibleText> AccessibleTexts() const override;

private:
    // In BoardSpeech.cpp too: the words a move, a refused move and a new
    // game are announced with, once they are made.
    std::string MoveWords(TColumn column, int disc) const;
    std::string FullColumnWords(TColumn column) const;
    std::string NewGameWords() const;
    // The column's discs from the bottom, "rouge, jaune"; empty for none.
    std::string ColumnWords(int column) const;

    // How many discs the column holds: the coloured ones from the bottom up
    // to its lowest white one, where a move lands.
    int DiscsIn(int column) const;
    void BuildBoard();
    void BuildPanels();
    void ClockStep();
    // The time the clock shows, to the millisecond.
    std::int64_t ClockElapsed() const;
    // The whole second tps shows, so that the clock formats only when it moves.
    std::int64_t shownSecond_ = -1;
    // Set by a reset, cleared by the mirror: BoardMatrix still holds the
    // discs from before the reset.
    bool matrixBeforeReset_ = false;

    // What the timers' ticks can change, so that those that would change
    // nothing need not wake the program.
    bool MatrixMirrorsTheDiscs() const;
    std::int64_t MsUntilTheClockMoves() const;
    std::int64_t MirrorQuiet() const;
    std::int64_t JudgeQuiet() const;
    void DrawCheck(const TFindings& found);
    void WinAction(int code);
};

extern TForm2* Form2;

// The discs as cell codes (0 empty, 1 red, 2 yellow), BoardMatrix[i][j] for
// row i = 1 (top) to 6 and column j = 1 to 7; refreshed by Timer1, read by
// the judge.
using TMatrix = std::int32_t[7][8];
extern TMatrix BoardMatrix;
// The game clock's start: the time of day, cut to the whole second.
extern TTime StartTime;
// The beginning of that second on the steady clock, from which the clock
// counts, so that a change of the time of day during a game moves nothing.
extern std::int64_t StartTicks;
// The board window's scrolling caption text, turned one character a tick.
extern std::string MarqueeText;
// Set by the draw check: 1 when the top row was found full.
extern std::uint8_t BoardFull;

// What the judge finds in a matrix: whether its top row is full, and the
// winner's code (1 red, 2 yellow) of each four in the order the checks find
// them: one for each diagonal line that holds one (lines 1 to 12), then each
// vertical window, then each horizontal one. Timer2's tick acts on it, and
// its quiet asks whether it found nothing.
struct TFindings {
    bool TopRowFull = false;
    int Fours = 0;
    std::array<std::int8_t, 12 + 21 + 24> Winners{};
    bool Nothing() const { return !TopRowFull && Fours == 0; }
};
TFindings FindResults(const TMatrix& matrix);

// The credit line the caption scrolls, as the program starts with it.
std::string InitialMarqueeText();
// Moves the first character (a whole UTF-8 sequence) to the end.
void RotateLeftOneCharacter(std::string& text);
