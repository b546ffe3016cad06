// Who switches the board's Timer2 (the clock and the judge), row by row.
#include "GameTest.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Checks which actions turn the board's Timer2 on or off, and which leave it alone. Each table row
// first brings up the windows it needs, then the test forces the timer into the opposite state,
// performs the action and compares. Because of that forced state, an action that merely leaves the
// timer as it was fails its row. The tests after the table cover the timer's state at creation,
// the actions that must not stop it, and its rhythm when it is enabled while already running.
struct SwitchRow {
    // Also used as the name of the generated test, so it must be unique and made of letters,
    // digits and underscores only.
    const char* action;
    std::function<void(ProgramHarness&)> reach;  // brings up what the action needs
    std::function<void(ProgramHarness&)> act;
    bool after;
};

// Carries only the row; the harness is built inside the test, so each row has a program of its
// own.
class Timer2Switch : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(Timer2Switch, SetsTheTimerAsTheTableSays)
{
    const SwitchRow& row = GetParam();
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    row.reach(h);
    // Start from the other state, so that the row shows the switch itself.
    Form2->Timer2->SetEnabled(!row.after);
    // No virtual time passes between the forced state and the check unless the action itself moves
    // it, so no tick can interfere.
    row.act(h);
    EXPECT_EQ(Form2->Timer2->Enabled(), row.after);
    EXPECT_TRUE(h.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Timer2Switch,
    ::testing::Values(SwitchRow{"BoardFormCreate", Nothing, [](ProgramHarness&) { Form2->FormCreate(Form2); }, true},
                      SwitchRow{"BoardRejouer", Nothing, [](ProgramHarness& h) { h.click(*Form2->Button3); }, true},
                      SwitchRow{"FourFound", Nothing,
                                [](ProgramHarness& h) {
                                    // Four yellow discs in the bottom row. The two handlers are
                                    // called by hand and in this order, so that the judge in the
                                    // second sees the board the first one has taken over, without
                                    // waiting for either timer.
                                    h.setBoard({".......", ".......", ".......", ".......", ".......", "YYYY..."});
                                    Form2->Timer1Timer(nullptr);
                                    Form2->Timer2Timer(nullptr);
                                },
                                false},
                      SwitchRow{"ConfirmationNon", [](ProgramHarness& h) { h.click(*Form2->Button1); },
                                [](ProgramHarness& h) { h.click(*Form3->Button2); }, true},
                      SwitchRow{"WinnerRejouer",
                                [](ProgramHarness& h) {
                                    h.play(RedWinsGame);
                                    h.advance(100);
                                },
                                [](ProgramHarness& h) { h.click(*Form5->Button1); }, true},
                      SwitchRow{"DrawRejouer",
                                [](ProgramHarness& h) {
                                    h.setBoard(DrawBoard);
                                    h.advance(100);
                                },
                                [](ProgramHarness& h) { h.click(*Form6->Button1); }, true},
                      SwitchRow{"DrawQuitter",
                                [](ProgramHarness& h) {
                                    // The judge is left running by the draw, so only the click can
                                    // account for the timer being off afterwards.
                                    h.setBoard(DrawBoard);
                                    h.advance(100);
                                },
                                [](ProgramHarness& h) { h.click(*Form6->Button2); }, false}),
    [](const auto& info) { return std::string(info.param.action); });

TEST(Timer2Switch, EnabledFromTheBoardsCreation)
{
    ProgramHarness h({.run = false});
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(Form2->Timer2->Interval(), 50);
}

TEST(Timer2Switch, NoOtherWindowStopsIt)
{
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    // The step appears in the failure message, as all calls share this one line.
    const auto stillRunning = [](const char* step) { EXPECT_TRUE(Form2->Timer2->Enabled()) << "after " << step; };
    h.click(*Form2->Button1);
    stillRunning("the board's \"&Quitter\"");
    h.click(*Form3->Button2);
    h.click(*Form2->Button2);
    stillRunning("\"&Contact\"");
    h.click(*Form7->Button1);
    stillRunning("\"&Fermer\"");
    // Six discs fill column 1 and the seventh is refused with the alert; the alternating colours
    // make no four.
    h.play("1111111");
    stillRunning("a full column");
    h.click(*Form4->Button1);
    stillRunning("\"&Ok\"");

    // The winner window's "&Quitter" with the judge running: a win, then the
    // board's "&Rejouer" under the open winner window.
    h.play("2323232");
    h.advance(100);
    ASSERT_TRUE(Form5->Visible());
    // The win has stopped Timer2; this click starts it again while Form5 stays open.
    h.click(*Form2->Button3);
    ASSERT_TRUE(Form5->Visible());
    h.userActivate(*Form5);
    h.click(*Form5->Button2);
    ASSERT_TRUE(Form3->Visible());
    stillRunning("the winner window's \"&Quitter\"");
}

TEST_F(BoardTest, EnablingTheRunningTimerKeepsItsRhythm)
{
    std::vector<std::int64_t> ticks;
    // Every tick runs, also those that would find nothing to change, so
    // that the rhythm shows in the handler's calls.
    Form2->Timer2->Quiet = nullptr;
    // The original handler is kept and called from the wrapper, so the board works as before while
    // the times are recorded.
    const auto judge = Form2->Timer2->OnTimer;
    Form2->Timer2->OnTimer = [&](TObject* sender) {
        ticks.push_back(elapsed());
        judge(sender);
    };
    advance(20);
    click(*Form2->Button3);
    click(*Form2->Button1);
    click(*Form3->Button2);
    advance(100);
    // The board comes up at 1000 ms and the clicks happen at 1020 ms; a timer started anew there
    // would tick at 1070 and 1120 ms instead.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{1050, 1100}));
}
