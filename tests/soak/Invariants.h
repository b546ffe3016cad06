// What must hold between any two events of the program, whatever the
// players did: the board, the turn, the scores and the window stack.
#pragma once

#include "Graphics.h"

#include <string>

class TApplication;

// The discs of one colour on the board, and the board's own shape.
struct DiscCount {
    int red = 0;
    int yellow = 0;
    int Total() const { return red + yellow; }
};

// Reads the board of Form2. Empty result text when every column is filled
// from the bottom without gaps and every disc is white, red or yellow;
// otherwise a description of the first fault found.
std::string CheckBoard(DiscCount& count);

// The turn indicator is red or yellow, and each score is 210 minus 10 for
// every disc of its colour on the board: discs are added only by moves, each
// of which lowers its mover's score by 10, and removed only by the new-game
// reset, which puts both scores back to 210.
std::string CheckTurnAndScores(const DiscCount& count);

// The stack holds exactly the visible forms, each once; the active form is
// the front-most of them, and there is none only when nothing is visible.
std::string CheckWindowStack(const TApplication& app);

// All of the above, in that order; empty when everything holds.
std::string CheckInvariants(const TApplication& app, DiscCount& count);

// The discs and the turn indicator at one moment.
struct BoardState {
    TColor disc[43] = {};  // disc[1]..disc[42]
    TColor turn = clRed;
    static BoardState Read();
};

// Between two looks at the board at most one thing happened to it: nothing,
// one move (one white disc took the colour of the player in turn and the
// turn passed), or a reset (every disc white, the turn unchanged).
std::string CheckChange(const BoardState& before, const BoardState& after);
