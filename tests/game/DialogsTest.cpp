// The quit confirmation from each of its openers, the full-column alert and
// the contact window.
#include "GameTest.h"

#include <functional>
#include <string>
#include <vector>

// One window that has a "&Quitter" button, with what its click and a later "&Non" should give.
// Both tests of the suite run on each row.
struct QuitOpener {
    const char* name;
    // Returns false when the opener did not come up, which ends the test before anything is
    // clicked.
    std::function<bool(ProgramHarness&)> reach;  // brings the opener up
    // A function rather than a pointer: the table is built before a harness exists, so the button
    // can only be looked up during the test.
    std::function<TButton*()> quitter;
    Names order;  // beeps, shows and hides of the click, in order
    bool timer2WhileAsking;
    // Expected to be the only window left visible, and the active one.
    std::string frontAfterNon;
};

class QuitConfirmation : public ::testing::TestWithParam<QuitOpener> {
protected:
    // Reaches the opener, clicks its "&Quitter" and checks what follows.
    void Open(ProgramHarness& h)
    {
        const QuitOpener& opener = GetParam();
        ASSERT_TRUE(opener.reach(h));
        // Logging starts once the opener is up, so sounds and windows on the way there do not
        // count.
        h.backend.logEvents = true;
        h.backend.events.clear();
        h.click(*opener.quitter());
        Names order;
        // Other events are skipped, but the order of the rest is kept: the splash beeps before the
        // confirmation shows, the board after.
        for (const std::string& e : h.backend.events)
            if (e == "beep" || e.ends_with(" shown") || e.ends_with(" hidden"))
                order.push_back(e);
        EXPECT_EQ(order, opener.order);
        EXPECT_EQ(h.visibleForms().front(), "Form3");
        EXPECT_EQ(h.activeForm(), "Form3");
        EXPECT_EQ(Form2->Timer2->Enabled(), opener.timer2WhileAsking);
    }
};

TEST_P(QuitConfirmation, NonGoesBackWithTheJudgeRunning)
{
    ProgramHarness h;
    // A failed ASSERT inside Open only leaves Open; this wrapper makes it end the test too.
    ASSERT_NO_FATAL_FAILURE(Open(h));
    // A time that can be recognised: if the board is activated, StartTime becomes 20 h in
    // milliseconds, 72,000,000.
    h.setTime("20:00:00.000");
    // Off whatever the opener left, so that the check below sees "&Non"
    // switch it on.
    Form2->Timer2->SetEnabled(false);
    h.click(*Form3->Button2);
    EXPECT_FALSE(Form3->Visible());
    EXPECT_EQ(h.visibleForms(), FormNames{GetParam().frontAfterNon});
    EXPECT_EQ(h.activeForm(), GetParam().frontAfterNon);
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_FALSE(h.app().Terminated());
    if (GetParam().frontAfterNon == "Form2") {
        EXPECT_EQ(StartTime, 20 * 3600'000) << "the board took the focus back";
    }
}

TEST_P(QuitConfirmation, OuiEndsTheProgramAndNothingRunsAfter)
{
    ProgramHarness h;
    ASSERT_NO_FATAL_FAILURE(Open(h));
    // Taken before "&Oui" so that any timer or handler still running afterwards shows up as a
    // difference.
    const std::string caption = Form2->Caption();
    const TColor title = Form1->Label1->Font().Color;
    const int step = LoadStep;
    h.click(*Form3->Button1);
    EXPECT_TRUE(h.app().Terminated());
    EXPECT_EQ(h.backend.quitRequests, 1);
    // Time, a click and a key are all tried, as each could still reach a handler after the end.
    h.advance(5000);
    h.click(*Form2->Button3);
    h.press(*Form3, "Enter");
    EXPECT_EQ(Form2->Caption(), caption);
    EXPECT_EQ(Form1->Label1->Font().Color, title);
    EXPECT_EQ(LoadStep, step);
    EXPECT_TRUE(Form3->Visible());
}

// Reports failure by its result, so that it can serve as a row's reach; Open does the asserting.
static bool Won(ProgramHarness& h)
{
    if (!h.startGame())
        return false;
    h.play(RedWinsGame);
    h.advance(100);
    return Form5->Visible();
}

static bool Drawn(ProgramHarness& h)
{
    if (!h.startGame())
        return false;
    h.setBoard(DrawBoard);
    h.advance(100);
    return Form6->Visible();
}

// The winner and draw windows hide before the question shows and do not come back: "&Non" leads to
// the board. Timer2 is off while they ask, which is why "&Non" has to switch it on.
INSTANTIATE_TEST_SUITE_P(
    EveryOpener, QuitConfirmation,
    ::testing::Values(
        QuitOpener{"splash",
                   [](ProgramHarness&) { return true; },
                   [] { return Form1->Button2; },
                   {"beep", "Form3 shown"},
                   true,
                   "Form1"},
        QuitOpener{"board",
                   [](ProgramHarness& h) { return h.startGame(); },
                   [] { return Form2->Button1; },
                   {"Form3 shown", "beep"},
                   true,
                   "Form2"},
        QuitOpener{"winner", Won, [] { return Form5->Button2; }, {"Form5 hidden", "Form3 shown"}, false, "Form2"},
        QuitOpener{
            "draw", Drawn, [] { return Form6->Button2; }, {"beep", "Form6 hidden", "Form3 shown"}, false, "Form2"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, QuitterAgainOnlyBringsTheConfirmationToTheFront)
{
    click(*Form2->Button1);
    userActivate(*Form2);
    click(*Form2->Button1);
    // Front window first. The full list also shows that no second confirmation was opened.
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form2"}));
    EXPECT_EQ(beeps(), 2);
}

TEST_F(BoardTest, ContactBeepsThenShowsItsWindowOnce)
{
    backend.logEvents = true;
    click(*Form2->Button2);
    EXPECT_EQ(backend.events[0], "beep");
    EXPECT_EQ(visibleForms(), (FormNames{"Form7", "Form2"}));
    userActivate(*Form2);
    // The shortcut must act as the click did: a second beep, the same single window.
    press(*Form2, "Alt+C");
    EXPECT_EQ(visibleForms(), (FormNames{"Form7", "Form2"}));
    EXPECT_EQ(beeps(), 2);
    click(*Form7->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
}

TEST_F(BoardTest, TheGameGoesOnBehindTheContactWindow)
{
    click(*Form2->Button2);
    setTime("08:00:00.000");
    // Activating the board takes the start again at 08:00:00.000, a whole second, so 3000 ms later
    // the clock reads exactly 3.
    userActivate(*Form2);
    click(*Form2->Button2);  // back in front of the board; the clock was restarted by the activation
    advance(3000);
    EXPECT_EQ(clock(), "00:00:03");
    EXPECT_EQ(activeForm(), "Form7");
}
