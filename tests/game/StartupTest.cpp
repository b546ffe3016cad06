// Start-up: the seven windows, their settings and timers, and the board as
// its creation leaves it.
#include "GameTest.h"
#include "Program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
// Checks the program as it is built, before its loop runs, and again once the loop has shown the
// first window. A harness made with run = false stops between the two, so captions, handlers,
// timers and globals can be compared with tables while every window is still hidden. The last test
// does without the harness and calls RunProgram itself with a limited supply of timers, to see its
// error line and exit code.
TForm* const* References()
{
    // Filled again at each call, because another harness builds other window objects and the
    // globals then point to those.
    static TForm* refs[7];
    refs[0] = Form1, refs[1] = Form2, refs[2] = Form3, refs[3] = Form4;
    refs[4] = Form5, refs[5] = Form6, refs[6] = Form7;
    return refs;
}
}  // namespace

TEST(Startup, BuildsSevenHiddenWindowsInOrderThenTheLoopShowsTheSplash)
{
    ProgramHarness h({.run = false});
    const auto& forms = h.app().Forms();
    ASSERT_EQ(forms.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(forms[i]->Name(), "Form" + std::to_string(i + 1));
        // The application owns the windows; the globals must point to the same objects in the same
        // order, which the tables below rely on when they index by number - 1.
        EXPECT_EQ(forms[i].get(), References()[i]);
        EXPECT_FALSE(forms[i]->Visible());
    }
    EXPECT_EQ(h.app().MainForm(), Form1);
    EXPECT_TRUE(h.visibleForms().empty());
    EXPECT_EQ(h.activeForm(), "");
    EXPECT_EQ(h.backend.loopRuns, 0);

    h.run();
    EXPECT_EQ(h.visibleForms(), FormNames{"Form1"});
    EXPECT_EQ(h.activeForm(), "Form1");
    EXPECT_EQ(h.backend.loopRuns, 1);
    EXPECT_EQ(h.beeps(), 0);
    EXPECT_TRUE(h.errors().empty());
}

namespace {
// The expected state of one window after creation. The number counts from 1, and the three flags
// say only whether a handler is set.
struct WindowTableRow {
    int number;
    std::string caption;
    int width;
    int height;
    bool onCreate;
    bool onShow;
    bool onActivate;
    TColor fontColor;
    TWindowRole role;
};

// The expected state of one timer after creation; running tells whether it starts enabled.
struct TimerRow {
    int form;
    std::string timer;
    int interval;
    bool running;
};
}  // namespace

TEST(Startup, WindowTable)
{
    const WindowTableRow table[] = {
        {1, "Bienvenue à Quarvel", 561, 265, false, false, true, clWindowText, TWindowRole::Main},
        {2, "Quarvel", 745, 489, true, false, true, clYellow, TWindowRole::Main},
        {3, "Confirmation", 278, 98, false, false, false, clWindowText, TWindowRole::Dialog},
        {4, "Alerte !", 224, 147, false, false, false, clWindowText, TWindowRole::Alert},
        {5, "Félicitations..", 357, 192, false, true, false, clWindowText, TWindowRole::Dialog},
        {6, "Egalité..", 334, 166, false, true, false, clWindowText, TWindowRole::Dialog},
        {7, "Contact..", 454, 239, false, false, false, clWindowText, TWindowRole::Dialog},
    };
    ProgramHarness h({.run = false});
    for (const WindowTableRow& row : table) {
        SCOPED_TRACE("Form" + std::to_string(row.number));
        const TForm& form = *References()[row.number - 1];
        EXPECT_EQ(form.Caption(), row.caption);
        EXPECT_EQ(form.ClientWidth(), row.width);
        EXPECT_EQ(form.ClientHeight(), row.height);
        // The cast tests whether the event has a handler at all; which one it is shows in the
        // behaviour tests.
        EXPECT_EQ(static_cast<bool>(form.OnCreate), row.onCreate);
        EXPECT_EQ(static_cast<bool>(form.OnShow), row.onShow);
        EXPECT_EQ(static_cast<bool>(form.OnActivate), row.onActivate);
        EXPECT_EQ(form.Color(), clBtnFace);
        EXPECT_EQ(form.Font(), (TFont{.Name = "MS Sans Serif", .Height = 11, .Bold = false, .Color = row.fontColor}));
        EXPECT_EQ(form.Role(), row.role);
        EXPECT_EQ(form.Owner(), nullptr) << "no dialog belongs to a window before it is shown";
    }
}

TEST(Startup, TimerTable)
{
    const TimerRow table[] = {
        {1, "Timer1", 200, true}, {1, "Timer2", 10, false}, {2, "Timer1", 100, true},
        {2, "Timer2", 50, true},  {2, "Timer3", 500, true},
    };
    ProgramHarness h({.run = false});
    int timers = 0;
    for (TForm* const* f = References(); f != References() + 7; ++f)
        timers += static_cast<int>((*f)->Timers().size());
    // The table is looked up by name below, so only this total would reveal a timer that the table
    // does not list.
    EXPECT_EQ(timers, static_cast<int>(std::size(table))) << "no window has other timers";
    for (const TimerRow& row : table) {
        SCOPED_TRACE("Form" + std::to_string(row.form) + "." + row.timer);
        const TTimer* timer = References()[row.form - 1]->FindTimer(row.timer);
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->Interval(), row.interval);
        EXPECT_EQ(timer->Enabled(), row.running);
    }
    // Four of the five: Form1's Timer2 waits for Button1.
    EXPECT_EQ(h.scheduler.Timers().RunningTimers(), 4);
}

TEST(Startup, BoardIsReadyForTheFirstGameBeforeItIsShown)
{
    // The time of day is 14:03:27.450, so the start expected below is 14:03:27.000.
    ProgramHarness h({.run = false, .timeOfDay = 14 * 3600'000 + 3 * 60'000 + 27'450});
    EXPECT_EQ(h.board(), EmptyBoard);
    EXPECT_EQ(h.turn(), 'R');
    EXPECT_EQ(h.redScore(), "210");
    EXPECT_EQ(h.yellowScore(), "210");
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(StartTime, 14 * 3600'000 + 3 * 60'000 + 27'000) << "the start is cut to the second";
    EXPECT_EQ(MarqueeText, InitialMarqueeText());
    EXPECT_EQ(Form2->Caption(), "Quarvel");
    EXPECT_FALSE(Form2->Visible());
    // Rows and columns of BoardMatrix count from 1; row 6 is the bottom one.
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j)
            EXPECT_EQ(BoardMatrix[i][j], 0);
    EXPECT_EQ(LoadStep, 0);
}

TEST(Startup, EachBuildStartsFromTheProgramStartValues)
{
    {
        // The first program lives in a block of its own, so it is gone before the second is built;
        // both use the same globals.
        ProgramHarness first;
        ASSERT_TRUE(first.startGame());
        first.play("1");
        first.advance(500);
        // These two checks make sure the globals really were changed, or the comparison with the
        // start values would prove nothing.
        ASSERT_EQ(LoadStep, 100);
        ASSERT_EQ(BoardMatrix[6][1], 1);
    }
    ProgramHarness second({.run = false});
    EXPECT_EQ(LoadStep, 0);
    EXPECT_EQ(BoardMatrix[6][1], 0);
    EXPECT_EQ(MarqueeText, InitialMarqueeText());
}

namespace {
// What RunProgram writes on its error stream, and its exit code.
struct StartResult {
    int code;
    std::string err;
    int loopRuns;
};

// Runs the whole program once on a scheduler that grants only the given number of timers, and
// returns what it wrote and how it ended.
StartResult StartWithTimers(int timers)
{
    RecordingBackend backend;
    ManualScheduler scheduler;
    // Set before the application exists, because the windows take their timers while RunProgram
    // builds them.
    scheduler.Timers().LimitTimers(timers);
    char* text = nullptr;
    std::size_t size = 0;
    // The stream allocates the buffer itself; text and size are reliable only after a flush or
    // close, and the buffer must be released with free().
    std::FILE* err = open_memstream(&text, &size);
    StartResult result{};
    {
        TApplication app(backend, scheduler.Timers(), scheduler);
        result.code = RunProgram(app, err);
    }
    // Closed after the application is gone and before the text is read, so that the buffer is
    // complete.
    std::fclose(err);
    result.err.assign(text, size);
    std::free(text);
    result.loopRuns = backend.loopRuns;
    // The windows went with the application, so the globals are cleared instead of being left
    // pointing to destroyed objects.
    Form1 = nullptr, Form2 = nullptr, Form3 = nullptr, Form4 = nullptr;
    Form5 = nullptr, Form6 = nullptr, Form7 = nullptr;
    return result;
}
}  // namespace

TEST(Startup, AWindowThatCannotBeBuiltEndsTheProgramWithOneLineAndExitCode1)
{
    // A timer counts against the limit only while it runs: with one allowed, Form1 gets its Timer1
    // and can be built, and Form2, which starts three, is the one that fails.
    const struct {
        int timers;
        std::string line;
    } rows[] = {
        {0, "quarvel: démarrage impossible : la fenêtre d'accueil : Pas assez de timers disponibles\n"},
        {1, "quarvel: démarrage impossible : le plateau : Pas assez de timers disponibles\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.timers);
        const StartResult result = StartWithTimers(row.timers);
        EXPECT_EQ(result.code, 1);
        EXPECT_EQ(result.err, row.line);
        EXPECT_EQ(result.loopRuns, 0) << "no window is shown";
    }
    // Enough timers: the loop runs and ends with exit code 0, silently.
    const StartResult started = StartWithTimers(4);
    // Four is exactly enough: one running timer in Form1 and three in Form2.
    EXPECT_EQ(started.code, 0);
    EXPECT_EQ(started.err, "");
    EXPECT_EQ(started.loopRuns, 1);
}
