#include "Invariants.h"

#include "Application.h"
#include "Unit2.h"

#include <algorithm>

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
            return form->Name() + (form->Visible() ? " is visible" : " is hidden") + " and " +
                   std::to_string(times) + " times in the stack";
    }
    if (counted != stack.size())
        return "the stack holds " + std::to_string(stack.size() - counted) + " entries that are no form";
    const TForm* active = app.ActiveForm();
    const TForm* front = stack.empty() ? nullptr : stack.front();
    if (active != front)
        return std::string("the active form is ") + (active ? active->Name() : "none") + " but the front-most is " +
               (front ? front->Name() : "none");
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
        return Disc(last) + " took " + ColourName(after.disc[last]) + " while " + ColourName(before.turn) + " was to move";
    if (after.turn == before.turn)
        return "a " + std::string(ColourName(before.turn)) + " disc was dropped and the turn did not pass";
    return {};
}
