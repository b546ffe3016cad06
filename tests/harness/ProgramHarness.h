// The whole program, headless, in virtual time: the seven windows built in
// order on a recording backend and a manual scheduler that is also the
// clock, or another time moved by hand (the Qt timer host's). The helpers
// speak the game: play("4455"), board(), press(...). No test framework
// here, so that soak tests and benchmarks can use it too.
#pragma once

#include "Application.h"
#include "ManualScheduler.h"
#include "RecordingBackend.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A window as the tests name it, "Form3". Compared by that name; printed
// with the window's caption beside it, Form3 "Confirmation", so that a
// failing check reads without a look at the units.
struct FormName {
    FormName(const char* name) : name(name) {}
    FormName(std::string name) : name(std::move(name)) {}
    friend bool operator==(const FormName&, const FormName&) = default;
    std::string name;
};
using FormNames = std::vector<FormName>;
// The name and the caption the window was designed with.
std::string Described(const FormName& form);
std::ostream& operator<<(std::ostream& out, const FormName& form);

class ProgramHarness {
public:
    struct Options {
        // Run the message loop at once (shows the splash window).
        bool run = true;
        // The time of day at start-up.
        TTime timeOfDay = 0;
        // The time the program runs on; the harness's own scheduler when
        // not given.
        ManualTime* time = nullptr;
    };
    ProgramHarness() : ProgramHarness(Options{}) {}
    explicit ProgramHarness(Options options);
    ~ProgramHarness();
    ProgramHarness(const ProgramHarness&) = delete;
    ProgramHarness& operator=(const ProgramHarness&) = delete;

    TApplication& app() { return *app_; }
    void run() { app_->Run(); }

    // Clicks the column buttons named by the digits 1 to 7, in order.
    void play(std::string_view columns);
    ManualTime& time() { return time_; }
    void advance(std::int64_t ms) { time_.Advance(ms); }
    // Advances to the given point of virtual time since start-up.
    void advanceTo(std::int64_t elapsedMs) { time_.Advance(elapsedMs - time_.Elapsed()); }
    std::int64_t elapsed() const { return time_.Elapsed(); }
    // "hh:mm:ss" or "hh:mm:ss.mmm": the time of day from now on.
    void setTime(std::string_view timeOfDay);

    // Six rows, top row first, one character a disc: '.' white, 'R' red,
    // 'Y' yellow, '?' anything else.
    std::vector<std::string> board() const;
    // Colours the discs from six such rows, as a drop would, without a click.
    void setBoard(const std::vector<std::string>& rows);
    // 'R' or 'Y' from the turn indicator, '?' otherwise.
    char turn() const;
    std::string redScore() const;
    std::string yellowScore() const;
    // The clock label.
    std::string clock() const;

    // The seven forms, in the order they were created.
    std::vector<TForm*> forms() const;
    // The five dialogs: every form but the splash and board windows.
    std::vector<TForm*> dialogs() const;
    // The visible forms, front-most first.
    FormNames visibleForms() const;
    // The program's active form, or "" when none.
    FormName activeForm() const;

    // A key on a form: "Alt+Q", "Q", "Enter", "Tab", "Shift+Tab", "Escape", "Space".
    void press(TForm& form, std::string_view key);
    void click(TControl& control) { app_->Click(control); }
    void clickForm(TForm& form) { app_->ClickForm(form); }
    void closeRequest(TForm& form) { app_->CloseRequest(form); }
    void userActivate(TForm& form) { app_->UserActivate(form); }

    // "J" on the splash window, then time until the board is in front and
    // the splash window gone. False if that never happens.
    bool startGame();

    int beeps() const { return backend.beeps; }
    // The texts of the error boxes shown so far.
    std::vector<std::string> errors() const;

    ManualScheduler scheduler;
    RecordingBackend backend;

private:
    ManualTime& time_;
    std::unique_ptr<TApplication> app_;
};
