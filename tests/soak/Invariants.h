// What must hold between any two events of the program, whatever the
// players did: the board, the turn, the scores and the window stack, and
// over time the mirror, the judge, the clock, the caption and Timer2.
#pragma once

#include "Graphics.h"
#include "SysUtils.h"

#include <cstdint>
#include <string>

class TApplication;
class ManualScheduler;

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

// A four in a row of one colour among the discs of Form2.
bool FourOnTheDiscs();

// The board's work in time, watched from outside: told of the timer ticks
// and of the events that restart the game clock, it says what went wrong,
// or "" when everything holds.
//  - After each Timer1 tick the matrix and its labels equal the discs.
//  - A four standing on the discs after a Timer1 tick while Timer2 runs is
//    judged by Timer2's next tick, within its interval, unless a reset
//    clears the board first.
//  - After each Timer2 tick the clock shows the whole seconds elapsed since
//    the beginning of the second of the latest restart, on the steady clock;
//    while Timer2 is off the clock does not move.
//  - The caption is the design's "Quarvel" until the first Timer3 tick,
//    then the marquee text turned left by one character per tick.
//  - Timer2 is off only while the quit confirmation or the winner window is
//    visible, or after the draw window's "&Quitter".
//  - LoadStep stays within 0 to 100.
class TimedInvariants {
public:
    explicit TimedInvariants(ManualScheduler& time) : time_(time) {}
    // The program has just been built, with its board window created.
    void Start();
    // A writer of the clock's start ran: the board's activation, a reset.
    void ClockRestarted();
    void DrawQuitterPressed() { drawQuitter_ = true; }
    void BoardReset() { fourPending_ = false; }

    std::string AfterTimer1();
    void BeforeTimer2() { restartBeforeTick_ = restart_; }
    std::string AfterTimer2();
    std::string AfterTimer3();
    // Between any two events and before every timer tick.
    std::string Check();

private:
    ManualScheduler& time_;
    std::int64_t restart_ = 0;  // the steady clock at the beginning of the restart's second
    std::int64_t restartBeforeTick_ = 0;
    bool fourPending_ = false;
    std::int64_t fourSince_ = 0;
    bool drawQuitter_ = false;
    bool timer2WasOff_ = false;
    std::string frozenClock_;
    std::string marquee_;
    std::string caption_;
};
