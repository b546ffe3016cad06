#include "SoakRun.h"

#include "Unit2.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Relative weights of the kinds of event, in the order of SoakEventKind.
// Column clicks come most often, so that games are played to their end.
constexpr int Weights[] = {34, 8, 16, 3, 4, 2, 2, 18, 6, 1};
static_assert(std::size(Weights) == static_cast<std::size_t>(SoakEventKind::Count));

std::string KeyName(const TKey& key)
{
    switch (key.Code) {
    case TKey::Letter:
        return (key.Alt ? "Alt+" : "") + std::string(1, key.Ch);
    case TKey::Enter:
        return "Enter";
    case TKey::Tab:
        return "Tab";
    case TKey::BackTab:
        return "Shift+Tab";
    case TKey::Escape:
        return "Escape";
    case TKey::Space:
        return "Space";
    }
    return "?";
}

std::string TimeOfDayText(TTime t)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(t / 3600000),
                  static_cast<int>(t / 60000 % 60), static_cast<int>(t / 1000 % 60), static_cast<int>(t % 1000));
    return text;
}

// The row (1 to 6 from the bottom) a disc dropped in column c would take,
// or 0 when the column is full.
int LandingRow(int c)
{
    for (int r = 1; r <= 6; ++r)
        if (Form2->S[7 * (r - 1) + c]->BrushColor() == clWhite)
            return r;
    return 0;
}

TColor DiscAt(int r, int c)
{
    return r < 1 || r > 6 || c < 1 || c > 7 ? clWhite : Form2->S[7 * (r - 1) + c]->BrushColor();
}

// Whether the player in turn would line up four by dropping in column c.
bool CompletesFour(int c)
{
    const int r = LandingRow(c);
    const TColor own = Form2->S43->BrushColor();
    if (r == 0)
        return false;
    constexpr int directions[4][2] = {{0, 1}, {1, 0}, {1, 1}, {1, -1}};
    for (const auto& d : directions) {
        int line = 1;
        for (int side : {-1, 1})
            for (int k = 1; k < 4 && DiscAt(r + side * k * d[0], c + side * k * d[1]) == own; ++k)
                ++line;
        if (line >= 4)
            return true;
    }
    return false;
}

}  // namespace

std::string Describe(const SoakEvent& e)
{
    const std::string form = e.form ? e.form->Name() : "";
    const std::string control = e.control ? e.control->Form().Name() + "." + e.control->Name() : "";
    switch (e.kind) {
    case SoakEventKind::Column:
    case SoakEventKind::Button:
    case SoakEventKind::StrayClick:
        return "click " + control;
    case SoakEventKind::Key:
        return "key " + KeyName(e.key) + " on " + form;
    case SoakEventKind::CloseRequest:
        return "close request on " + form;
    case SoakEventKind::Activate:
        return "user activates " + form;
    case SoakEventKind::ClickWindow:
        return "click in " + form;
    case SoakEventKind::Advance:
        return "advance " + std::to_string(e.amount) + " ms";
    case SoakEventKind::NextTick:
        return "advance to the next tick";
    case SoakEventKind::TimeJump:
        return "time of day " + TimeOfDayText(e.amount);
    case SoakEventKind::Count:
        break;
    }
    return "?";
}

TForm* SoakRun::RandomVisibleForm()
{
    const auto& stack = program_->app().Stack();
    return stack.empty() ? nullptr : stack[Below(stack.size())];
}

SoakEvent SoakRun::PickButton()
{
    std::vector<TControl*> buttons;
    for (TForm* form : program_->app().Stack())
        for (const auto& control : form->Controls())
            if (control->IsButton() && static_cast<TWinControl&>(*control).CanFocus())
                buttons.push_back(control.get());
    if (buttons.empty())
        return PickAdvance();
    return {.kind = SoakEventKind::Button, .control = buttons[Below(buttons.size())]};
}

// Keys go where the keyboard focus is, the active window; now and then to
// another window, which must ignore them.
SoakEvent SoakRun::PickKey()
{
    TForm* form = program_->app().ActiveForm();
    if (!form || Below(10) == 0)
        form = RandomVisibleForm();
    if (!form)
        return PickAdvance();
    TKey key;
    const auto r = Below(100);
    if (r < 45) {
        std::vector<char> letters;
        for (const auto& control : form->Controls())
            if (control->IsButton())
                if (const char m = static_cast<TButton&>(*control).Mnemonic())
                    letters.push_back(m);
        const bool any = letters.empty() || r < 10;
        key = {.Code = TKey::Letter,
               .Ch = any ? static_cast<char>('A' + Below(26)) : letters[Below(letters.size())],
               .Alt = Below(2) == 0};
    } else {
        constexpr TKey::TCode others[] = {TKey::Enter, TKey::Enter,   TKey::Enter, TKey::Tab,
                                          TKey::Tab,   TKey::BackTab, TKey::Space, TKey::Escape};
        key.Code = others[Below(std::size(others))];
    }
    return {.kind = SoakEventKind::Key, .form = form, .key = key};
}

// Mostly short steps, between a tick and a few; now and then seconds.
SoakEvent SoakRun::PickAdvance()
{
    const auto r = Below(100);
    const std::int64_t ms = r < 60   ? 1 + Below(60)
                            : r < 90 ? 50 + Below(550)
                            : r < 99 ? 600 + Below(2400)
                                     : 3000 + Below(17000);
    return {.kind = SoakEventKind::Advance, .amount = ms};
}

// Half of the jumps land in the last seconds before midnight, so that the
// clock runs across it.
SoakEvent SoakRun::PickTimeJump()
{
    const auto r = Below(4);
    const TTime t = r < 2    ? MsPerDay - 1 - static_cast<TTime>(Below(15000))
                    : r == 2 ? 0
                             : static_cast<TTime>(Below(MsPerDay));
    return {.kind = SoakEventKind::TimeJump, .amount = t};
}

// Most clicks come from a player who avoids lining up four where another
// column is free, so that boards fill up and draws happen too.
int SoakRun::PickColumn()
{
    const int c = 1 + static_cast<int>(Below(7));
    if (Below(10) < 3)
        return c;
    for (int k = 0; k < 7; ++k) {
        const int candidate = (c + k - 1) % 7 + 1;
        if (LandingRow(candidate) != 0 && !CompletesFour(candidate))
            return candidate;
    }
    return c;
}

SoakEvent SoakRun::Pick()
{
    auto r = static_cast<int>(Below(std::accumulate(std::begin(Weights), std::end(Weights), 0)));
    int k = 0;
    while (r >= Weights[k])
        r -= Weights[k++];
    switch (static_cast<SoakEventKind>(k)) {
    case SoakEventKind::Column:
        return {.kind = SoakEventKind::Column, .control = Form2->B[PickColumn()]};
    case SoakEventKind::Button:
        return PickButton();
    case SoakEventKind::Key:
        return PickKey();
    case SoakEventKind::CloseRequest:
    case SoakEventKind::Activate:
    case SoakEventKind::ClickWindow:
        if (TForm* form = RandomVisibleForm())
            return {.kind = static_cast<SoakEventKind>(k), .form = form};
        return PickAdvance();
    case SoakEventKind::StrayClick: {
        const auto& forms = program_->app().Forms();
        const auto& controls = forms[Below(forms.size())]->Controls();
        return {.kind = SoakEventKind::StrayClick, .control = controls[Below(controls.size())].get()};
    }
    case SoakEventKind::Advance:
        return PickAdvance();
    case SoakEventKind::NextTick:
        return {.kind = SoakEventKind::NextTick};
    default:
        return PickTimeJump();
    }
}
