/*
 * Runs the whole program without a desktop: the constructor builds the forms on a recording
 * backend, and the helpers turn short strings into clicks and keys on the application. Results are
 * read back from the colours and captions of the controls, so no copy of the game's state is kept
 * here. The game helpers reach the windows through the global form pointers. Time moves through
 * the chosen ManualTime, which startGame pushes on in steps while it waits for the board.
 */
#include "ProgramHarness.h"

#include "Program.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "Unit5.h"
#include "Unit6.h"
#include "Unit7.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

// Each window's caption as designed, before a handler changes it (the board
// scrolls its own), kept from the first program built.
static std::map<std::string, std::string, std::less<>>& DesignedCaptions()
{
    // One map for the whole process, so captions outlive the harness that recorded them.
    static std::map<std::string, std::string, std::less<>> captions;
    return captions;
}

std::string Described(const FormName& form)
{
    const auto& captions = DesignedCaptions();
    const auto it = captions.find(form.name);
    // A name that was never recorded, such as the empty one for no active form, is printed bare.
    return it == captions.end() ? form.name : form.name + " \"" + it->second + "\"";
}

std::ostream& operator<<(std::ostream& out, const FormName& form)
{
    return out << Described(form);
}

ProgramHarness::ProgramHarness(Options options)
    : time_(options.time ? *options.time : scheduler),
      app_(std::make_unique<TApplication>(backend, time_.Timers(), time_))
{
    // Set before the forms are created, so that code reading the time of day while they are built
    // already gets the chosen one.
    time_.SetTimeOfDay(options.timeOfDay);
    app_->Initialize();
    CreateForms(*app_);
    // Must come before run(), since handlers may change captions from then on; try_emplace leaves
    // an earlier program's entry as it is.
    for (const auto& form : app_->Forms())
        DesignedCaptions().try_emplace(form->Name(), form->Caption());
    if (options.run)
        run();
}

// app_ is declared last and so destroyed first, while the backend and the scheduler it was given
// still exist.
ProgramHarness::~ProgramHarness() = default;

void ProgramHarness::play(std::string_view columns)
{
    for (const char c : columns) {
        // Checked one character at a time: "48" clicks column 4 and then throws.
        if (c < '1' || c > '7')
            throw std::invalid_argument("no column " + std::string(1, c));
        click(*Form2->B[c - '0']);
    }
}

void ProgramHarness::setTime(std::string_view timeOfDay)
{
    int h = 0, m = 0, s = 0, ms = 0;
    const std::string text(timeOfDay);
    // The milliseconds are optional and read as a whole number, so ".700" is 700 ms but ".7" is 7
    // ms.
    const int fields = std::sscanf(text.c_str(), "%d:%d:%d.%d", &h, &m, &s, &ms);
    if (fields < 3)
        throw std::invalid_argument("not a time of day: " + text);
    // 10:00:00.700 gives 36000 seconds, times 1000, plus 700: 36000700 ms.
    time_.SetTimeOfDay(((h * 60 + m) * 60 + s) * TTime{1000} + ms);
}

static char DiscLetter(TColor colour)
{
    switch (colour) {
    case clWhite:
        return '.';
    case clRed:
        return 'R';
    case clYellow:
        return 'Y';
    default:
        return '?';
    }
}

static TColor DiscColour(char letter)
{
    switch (letter) {
    case '.':
        return clWhite;
    case 'R':
        return clRed;
    case 'Y':
        return clYellow;
    default:
        throw std::invalid_argument("no disc " + std::string(1, letter));
    }
}

std::vector<std::string> ProgramHarness::board() const
{
    std::vector<std::string> rows;
    for (int r = 6; r >= 1; --r) {
        std::string row;
        // Discs are numbered from 1, left to right from the bottom row up: row 1 is S[1] to S[7],
        // and the top left disc is S[7 * 5 + 1], or S[36].
        for (int c = 1; c <= 7; ++c)
            row += DiscLetter(Form2->S[7 * (r - 1) + c]->BrushColor());
        rows.push_back(row);
    }
    return rows;
}

void ProgramHarness::setBoard(const std::vector<std::string>& rows)
{
    if (rows.size() != 6)
        throw std::invalid_argument("a board has six rows");
    // Rows are checked as they are reached, so a bad one throws with the rows above it already
    // coloured. A '?' from board() is refused too.
    for (int r = 6; r >= 1; --r) {
        const std::string& row = rows[static_cast<std::size_t>(6 - r)];
        if (row.size() != 7)
            throw std::invalid_argument("a row has seven discs: " + row);
        for (int c = 1; c <= 7; ++c)
            Form2->S[7 * (r - 1) + c]->SetBrushColor(DiscColour(row[static_cast<std::size_t>(c - 1)]));
    }
}

char ProgramHarness::turn() const
{
    const char letter = DiscLetter(Form2->S43->BrushColor());
    // A white indicator names no player, so it counts as unknown.
    return letter == '.' ? '?' : letter;
}

std::string ProgramHarness::redScore() const
{
    return Form2->Panel2->Caption();
}

std::string ProgramHarness::yellowScore() const
{
    return Form2->Panel3->Caption();
}

std::string ProgramHarness::clock() const
{
    return Form2->tps->Caption();
}

std::vector<TForm*> ProgramHarness::forms() const
{
    std::vector<TForm*> all;
    for (const auto& form : app_->Forms())
        all.push_back(form.get());
    return all;
}

std::vector<TForm*> ProgramHarness::dialogs() const
{
    std::vector<TForm*> all = forms();
    std::erase_if(all, [](const TForm* form) { return form == Form1 || form == Form2; });
    return all;
}

FormNames ProgramHarness::visibleForms() const
{
    FormNames names;
    for (const TForm* form : app_->Stack())
        names.emplace_back(form->Name());
    return names;
}

FormName ProgramHarness::activeForm() const
{
    const TForm* form = app_->ActiveForm();
    return form ? form->Name() : std::string();
}

static TKey ParseKey(std::string_view key)
{
    if (key == "Enter")
        return {.Code = TKey::Enter};
    if (key == "Tab")
        return {.Code = TKey::Tab};
    if (key == "Shift+Tab")
        return {.Code = TKey::BackTab};
    if (key == "Escape")
        return {.Code = TKey::Escape};
    if (key == "Space")
        return {.Code = TKey::Space};
    bool alt = false;
    if (key.starts_with("Alt+")) {
        alt = true;
        key.remove_prefix(4);
    }
    // After "Alt+" just a single letter is accepted: "Alt+q" becomes Q with Alt, while "Alt+Enter"
    // throws. The cast keeps a negative char out of isalpha, where it is undefined.
    if (key.size() != 1 || !std::isalpha(static_cast<unsigned char>(key[0])))
        throw std::invalid_argument("no such key: " + std::string(key));
    return {
        .Code = TKey::Letter, .Ch = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0]))), .Alt = alt};
}

void ProgramHarness::press(TForm& form, std::string_view key)
{
    app_->KeyDown(form, ParseKey(key));
}

bool ProgramHarness::startGame()
{
    press(*Form1, "J");
    // Gives up after 1000 steps of 10 ms, ten seconds of virtual time, so a board that never comes
    // up cannot hang a test.
    for (int step = 0; step < 1000; ++step) {
        if (Form2->Visible() && !Form1->Visible() && app_->ActiveForm() == Form2)
            return true;
        advance(10);
    }
    return false;
}

std::vector<std::string> ProgramHarness::errors() const
{
    std::vector<std::string> texts;
    for (const auto& e : backend.errors)
        texts.push_back(e.Text);
    return texts;
}
