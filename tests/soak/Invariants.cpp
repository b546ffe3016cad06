#include "Invariants.h"

#include "Application.h"
#include "ManualScheduler.h"
#include "ProgramHarness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit5.h"

#include <cstdio>

#include <algorithm>
#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char* ColourName(TColor colour)
{
    switch (colour) {
    case clWhite:
        return "white";
    case clRed:
        return "red";
    case clYellow:
        return "yellow";
    default:
        return "another colour";
    }
}

std::string Disc(int n)
{
    std::string name = "S";
    name += std::to_string(n);
    return name;
}

}  // namespace

std::string CheckBoard(DiscCount& count)
{
    count = {};
    for (int c = 1; c <= 7; ++c) {
        bool sawWhite = false;
        for (int n = c; n <= 42; n += 7) {
            const TColor colour = Form2->S[n]->BrushColor();
            if (colour == clWhite) {
                sawWhite = true;
                continue;
            }
            if (colour != clRed && colour != clYellow)
                return Disc(n) + " is " + ColourName(colour) + " (" + std::to_string(colour) + ")";
            if (sawWhite)
                return Disc(n) + " is " + ColourName(colour) + " above a white disc of column " + std::to_string(c);
            ++(colour == clRed ? count.red : count.yellow);
        }
    }
    return {};
}

std::string CheckTurnAndScores(const DiscCount& count)
{
    const TColor turn = Form2->S43->BrushColor();
    if (turn != clRed && turn != clYellow)
        return std::string("S43 is ") + ColourName(turn);
    const std::string red = std::to_string(210 - 10 * count.red);
    const std::string yellow = std::to_string(210 - 10 * count.yellow);
    if (Form2->Panel2->Caption() != red)
        return "Panel2 reads \"" + Form2->Panel2->Caption() + "\" with " + std::to_string(count.red) +
               " red discs on the board (expected \"" + red + "\")";
    if (Form2->Panel3->Caption() != yellow)
        return "Panel3 reads \"" + Form2->Panel3->Caption() + "\" with " + std::to_string(count.yellow) +
               " yellow discs on the board (expected \"" + yellow + "\")";
    return {};
}

std::string CheckWindowStack(const TApplication& app)
{
    const auto& stack = app.Stack();
    std::size_t counted = 0;
    for (const auto& form : app.Forms()) {
        const auto times = std::count(stack.begin(), stack.end(), form.get());
        counted += static_cast<std::size_t>(times);
        if (times != (form->Visible() ? 1 : 0))
            return Described(form->Name()) + (form->Visible() ? " is visible" : " is hidden") + " and " +
                   std::to_string(times) + " times in the stack";
    }
    if (counted != stack.size())
        return "the stack holds " + std::to_string(stack.size() - counted) + " entries that are no form";
    const TForm* active = app.ActiveForm();
    const TForm* front = stack.empty() ? nullptr : stack.front();
    if (active != front)
        return "the active form is " + (active ? Described(active->Name()) : "none") + " but the front-most is " +
               (front ? Described(front->Name()) : "none");
    return {};
}

std::string CheckInvariants(const TApplication& app, DiscCount& count)
{
    std::string fault = CheckBoard(count);
    if (fault.empty())
        fault = CheckTurnAndScores(count);
    if (fault.empty())
        fault = CheckWindowStack(app);
    return fault;
}

BoardState BoardState::Read()
{
    BoardState state;
    for (int n = 1; n <= 42; ++n)
        state.disc[n] = Form2->S[n]->BrushColor();
    state.turn = Form2->S43->BrushColor();
    return state;
}

std::string CheckChange(const BoardState& before, const BoardState& after)
{
    int changed = 0;
    int whitened = 0;
    int last = 0;
    for (int n = 1; n <= 42; ++n) {
        if (before.disc[n] == after.disc[n])
            continue;
        ++changed;
        last = n;
        whitened += after.disc[n] == clWhite ? 1 : 0;
    }
    if (changed == 0)
        return after.turn == before.turn ? std::string() : "the turn passed without a move";
    if (whitened == changed) {
        const bool allWhite = std::all_of(after.disc + 1, after.disc + 43, [](TColor c) { return c == clWhite; });
        if (!allWhite)
            return std::to_string(whitened) + " discs turned white without a reset of the whole board";
        if (after.turn != before.turn)
            return "the turn changed with a reset";
        return {};
    }
    if (changed != 1 || whitened != 0)
        return std::to_string(changed) + " discs changed at once, " + std::to_string(whitened) + " of them to white";
    if (before.disc[last] != clWhite)
        return Disc(last) + " changed from " + ColourName(before.disc[last]) + " to " + ColourName(after.disc[last]);
    if (after.disc[last] != before.turn)
        return Disc(last) + " took " + ColourName(after.disc[last]) + " while " + ColourName(before.turn) +
               " was to move";
    if (after.turn == before.turn)
        return "a " + std::string(ColourName(before.turn)) + " disc was dropped and the turn did not pass";
    return {};
}

namespace {

// The disc at column c (1 to 7) and row r (1 to 6 from the bottom), or
// white outside the board.
TColor DiscAt(int c, int r)
{
    return c < 1 || c > 7 || r < 1 || r > 6 ? clWhite : Form2->S[7 * (r - 1) + c]->BrushColor();
}

// "hh:mm:ss" of whole seconds, round the clock.
std::string Hms(std::int64_t ms)
{
    const auto s = static_cast<int>(ms / 1000 % 86400);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// The text turned left by one character; a character is a UTF-8 sequence.
std::string TurnedLeft(const std::string& text)
{
    std::size_t first = text.empty() ? 0 : 1;
    while (first < text.size() && (static_cast<unsigned char>(text[first]) & 0xC0) == 0x80)
        ++first;
    return text.substr(first) + text.substr(0, first);
}

}  // namespace

bool FourOnTheDiscs()
{
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r) {
            const TColor colour = DiscAt(c, r);
            if (colour != clRed && colour != clYellow)
                continue;
            for (const auto& [dc, dr] : {std::pair{1, 0}, {0, 1}, {1, 1}, {1, -1}}) {
                int k = 1;
                while (k < 4 && DiscAt(c + k * dc, r + k * dr) == colour)
                    ++k;
                if (k == 4)
                    return true;
            }
        }
    return false;
}

void TimedInvariants::Start()
{
    ClockRestarted();  // the board's creation, at this same moment
    restartBeforeTick_ = restart_;
    fourPending_ = false;
    drawQuitter_ = false;
    timer2WasOff_ = false;
    frozenClock_.clear();
    marquee_ = InitialMarqueeText();
    caption_ = Form2->Caption();
}

void TimedInvariants::ClockRestarted()
{
    restart_ = time_.Ticks() - time_.Now() % 1000;
}

std::string TimedInvariants::AfterTimer1()
{
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j) {
            const TColor colour = DiscAt(j, 7 - i);
            const int code = colour == clRed ? 1 : colour == clYellow ? 2 : 0;
            const int k = 7 * (i - 1) + j;
            if (BoardMatrix[i][j] != code || Form2->lab[k]->Caption() != std::to_string(code))
                return "after a Timer1 tick cell (" + std::to_string(i) + ", " + std::to_string(j) + ") holds " +
                       std::to_string(BoardMatrix[i][j]) + " and lab" + std::to_string(k) + " reads \"" +
                       Form2->lab[k]->Caption() + "\" for a disc of code " + std::to_string(code);
        }
    if (Form2->Timer2->Enabled() && FourOnTheDiscs() && !fourPending_) {
        fourPending_ = true;
        fourSince_ = time_.Elapsed();
    }
    return {};
}

std::string TimedInvariants::AfterTimer2()
{
    if (fourPending_ && (Form2->Timer2->Enabled() || !Form5->Visible()))
        return "a four stood on the board at the mirror's tick and Timer2's next tick did not judge it";
    fourPending_ = false;
    const std::string expected = Hms(time_.Ticks() - restartBeforeTick_);
    if (Form2->tps->Caption() != expected)
        return "the clock shows " + Form2->tps->Caption() + " after a Timer2 tick, " + expected +
               " after its latest start";
    return {};
}

std::string TimedInvariants::AfterTimer3()
{
    marquee_ = TurnedLeft(marquee_);
    caption_ = marquee_;
    return {};
}

std::string TimedInvariants::Check()
{
    if (Form2->Caption() != caption_)
        return "the board's caption is \"" + Form2->Caption() + "\", not \"" + caption_ + "\"";
    if (LoadStep < 0 || LoadStep > 100)
        return "LoadStep is " + std::to_string(LoadStep);
    if (Form2->Timer2->Enabled()) {
        drawQuitter_ = false;
        frozenClock_.clear();
        if (timer2WasOff_ && fourPending_)
            fourSince_ = time_.Elapsed();  // a new interval from the switch on
        timer2WasOff_ = false;
        if (fourPending_ && time_.Elapsed() - fourSince_ > Form2->Timer2->Interval())
            return "a four has stood on the board unjudged for " + std::to_string(time_.Elapsed() - fourSince_) +
                   " ms while Timer2 runs";
        return {};
    }
    timer2WasOff_ = true;
    if (!Form3->Visible() && !Form5->Visible() && !drawQuitter_)
        return "Timer2 is off with neither the quit confirmation nor the winner window up";
    if (frozenClock_.empty())
        frozenClock_ = Form2->tps->Caption();
    else if (Form2->tps->Caption() != frozenClock_)
        return "the clock moved from " + frozenClock_ + " to " + Form2->tps->Caption() + " while Timer2 is off";
    return {};
}
