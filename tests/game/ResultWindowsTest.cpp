// The winner and draw windows: the reset when they appear, "&Rejouer" and
// "&Quitter" in their orders.
#include "GameTest.h"

#include <functional>
#include <string>
#include <vector>

class WinnerTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        advance(3000);
        play(RedWinsGame);
        advance(100);
        // A failed assertion in SetUp keeps the test body from running, so the tests below can
        // take the winner window as given.
        ASSERT_TRUE(Form5->Visible());
        advance(100);  // the mirror has seen the reset board
    }
};

TEST_F(WinnerTest, TheBoardBehindIsAlreadyResetAndTheDiscInTheWinnersColour)
{
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_EQ(Form5->S->BrushColor(), clRed);
    EXPECT_EQ(turn(), 'Y') << "the turn is kept: yellow begins the next game";
    EXPECT_EQ(activeForm(), "Form5");
}

TEST_F(WinnerTest, RejouerStartsTheJudgeAndHandsTheFocusBack)
{
    setTime("13:00:00.000");
    click(*Form5->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_TRUE(Form2->Timer2->Enabled());
    // StartTime is in milliseconds since midnight, so 13:00 is 13 * 3600'000.
    EXPECT_EQ(StartTime, 13 * 3600'000);
    EXPECT_EQ(Form5->S->BrushColor(), clRed) << "the disc keeps its colour while hidden";
    // Yellow makes the first, third, fifth and seventh move, all in column 1, and red's three go
    // to column 2.
    play("1212121");  // yellow begins, and wins in column 1
    advance(100);
    EXPECT_EQ(Form5->S->BrushColor(), clYellow);
}

TEST_F(WinnerTest, MovesUnderTheOpenWindowAreJudgedOnlyAfterRejouer)
{
    // Index 2 of the board is the fourth row from the bottom. Only yellow's fourth disc reaches
    // it, as red has just three in column 4.
    play("3434343");  // yellow begins: four yellow in column 3
    // Timer2 stays off while the result is unanswered, so a whole second passes without the four
    // being noticed and the disc keeps red.
    advance(1000);
    EXPECT_EQ(board()[2], "..Y....");
    EXPECT_EQ(Form5->S->BrushColor(), clRed) << "not judged";
    EXPECT_EQ(activeForm(), "Form2");

    click(*Form5->Button1);  // hidden windows take no clicks
    // The moves brought the board to the front, so the winner window has to be activated before
    // its button takes the click.
    userActivate(*Form5);
    click(*Form5->Button1);
    EXPECT_EQ(board()[2], "..Y....") << "\"&Rejouer\" does not reset again";
    advance(50);
    EXPECT_TRUE(Form5->Visible());
    EXPECT_EQ(Form5->S->BrushColor(), clYellow);
}

TEST_F(WinnerTest, QuitterThenNonLeavesTheGameAsRejouerWould)
{
    setTime("13:00:00.000");
    backend.logEvents = true;
    // The win has already stopped Timer2, and this button neither starts it nor beeps. It is the
    // "Non" in Form3 that restarts the judge and the clock.
    click(*Form5->Button2);
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form2"}));
    EXPECT_FALSE(Form2->Timer2->Enabled());
    EXPECT_EQ(beeps(), 0);
    click(*Form3->Button2);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(StartTime, 13 * 3600'000);
    EXPECT_EQ(board(), EmptyBoard);
}

TEST_F(WinnerTest, RejouerWithoutAFreeTimerKeepsTheWindowUp)
{
    // The limit is set to the number of timers already running, so none is left for Timer2.
    scheduler.Timers().LimitTimers(scheduler.Timers().RunningTimers());
    click(*Form5->Button1);
    EXPECT_EQ(errors(), std::vector<std::string>{"Pas assez de timers disponibles."});
    EXPECT_EQ(backend.errors.at(0).Title, app().Title());
    // Since the timer is enabled before the window is hidden, a failure leaves the window up and
    // the player can simply try again.
    EXPECT_TRUE(Form5->Visible()) << "enabling Timer2 is the first step";
    EXPECT_FALSE(Form2->Timer2->Enabled());

    scheduler.Timers().LimitTimers(100);
    click(*Form5->Button1);
    EXPECT_FALSE(Form5->Visible());
    EXPECT_TRUE(Form2->Timer2->Enabled());
}

class DrawTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        advance(4000);
        // The full board is set directly, not played, so neither the turn nor the scores have
        // moved when the draw is found.
        setBoard(DrawBoard);
        advance(100);
        ASSERT_TRUE(Form6->Visible());
        advance(100);
    }
};

TEST_F(DrawTest, TheBoardBehindIsResetAndTheJudgeRunsOn)
{
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    // Unlike a win, a draw does not stop Timer2: the clock starts again from zero and runs on
    // behind the window.
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(clock(), "00:00:00");
    advance(1000);
    EXPECT_EQ(clock(), "00:00:01");
}

TEST_F(DrawTest, AWinUnderTheOpenDrawWindowIsJudged)
{
    play(RedWinsGame);
    advance(100);
    // Playing moved the board in front of the draw window, and the win then put Form5 in front of
    // both.
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2", "Form6"}));
    EXPECT_EQ(Form5->S->BrushColor(), clRed);
}

TEST_F(DrawTest, RejouerHidesItAndTheBoardTakesTheFocusBack)
{
    setTime("18:00:00.000");
    backend.logEvents = true;
    click(*Form6->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(StartTime, 18 * 3600'000);
    EXPECT_EQ(beeps(), 0);
}

TEST_F(DrawTest, QuitterBeepsStopsTheClockAndAsks)
{
    advance(2000);
    click(*Form6->Button2);
    // The draw window beeps on "&Quitter" and stops Timer2 itself, as the judge is still running;
    // the winner window does neither.
    EXPECT_EQ(beeps(), 1);
    EXPECT_FALSE(Form2->Timer2->Enabled());
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form2"}));
    const std::string frozen = clock();
    advance(5000);
    EXPECT_EQ(clock(), frozen);

    click(*Form3->Button2);
    EXPECT_TRUE(Form2->Timer2->Enabled());
    advance(50);
    EXPECT_EQ(clock(), "00:00:00");
}

// "&Rejouer" a few milliseconds after the result, as a repeating Enter key
// gives it, before the mirror has seen the reset board: the next move stays
// and the result is not announced a second time.
struct QuickRejouerRow {
    const char* name;
    std::function<void(ProgramHarness&)> result;
    // A function and not a pointer to the form, so that the global is read inside the test, once
    // the harness has been built, and not when the parameters are made.
    TForm* (*window)();
    const char* row;  // the bottom row after the move in column 4
};

class QuickRejouer : public ::testing::TestWithParam<QuickRejouerRow> {};

TEST_P(QuickRejouer, TheNextMoveStaysAndTheResultIsAnnouncedOnce)
{
    const QuickRejouerRow& row = GetParam();
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    TForm& window = *row.window();
    int shows = 0;
    // The form's own handler is kept and called from the new one, so counting the showings does
    // not change what the window does.
    const auto formShow = window.OnShow;
    window.OnShow = [&](TObject* sender) { ++shows, formShow(sender); };
    row.result(h);
    // Goes forward one tick at a time and stops at the one that shows the window; a fixed time
    // could run past the next mirror tick. Ten ticks are the limit, so a missing window fails
    // below instead of looping for ever.
    for (int tick = 0; tick < 10 && !window.Visible(); ++tick)
        h.scheduler.AdvanceToNextTick();
    ASSERT_TRUE(window.Visible());
    // Short enough that the matrix still holds the finished game when Enter is pressed, which is
    // the case under test.
    h.advance(5);
    h.press(window, "Enter");
    ASSERT_FALSE(window.Visible());
    h.play("4");
    // Long enough for many judge ticks: a stale matrix judged again would show the window a second
    // time and clear the new disc.
    h.advance(1000);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(h.visibleForms(), FormNames{"Form2"});
    EXPECT_EQ(h.board()[5], row.row) << "the move stays";
}

// The bottom rows differ because the turn does. Red's winning move passed the turn to yellow,
// while the draw is set without a move and leaves red to play.
INSTANTIATE_TEST_SUITE_P(ResultWindows, QuickRejouer,
                         ::testing::Values(QuickRejouerRow{"Winner", [](ProgramHarness& h) { h.play(RedWinsGame); },
                                                           [] { return static_cast<TForm*>(Form5); }, "...Y..."},
                                           QuickRejouerRow{"Draw", [](ProgramHarness& h) { h.setBoard(DrawBoard); },
                                                           [] { return static_cast<TForm*>(Form6); }, "...R..."}),
                         [](const auto& info) { return std::string(info.param.name); });

// The last disc fills the top row and makes a four: both windows are up,
// the winner window in front, and each answers on its own.
class BothResultsTest : public BoardTest {
protected:
    void SetUp() override
    {
        BoardTest::SetUp();
        // Yellow's disc in column 6 completes the diagonal (1,6)-(4,3).
        setBoard({"YRRRY.R", "RYRYYRY", "RYRYRYR", "RYYYRYR", "YRYRYRY", "YYRRRYR"});
        // Setting the board leaves the turn alone, so it is given to yellow by hand for the move
        // that completes the diagonal.
        Form2->S43->SetBrushColor(clYellow);
        // The mirror takes in the 41 discs first. The board is neither full nor won yet, so
        // nothing is announced before the last move.
        advance(100);
        play("6");
        advance(100);
        ASSERT_EQ(visibleForms(), (FormNames{"Form5", "Form6", "Form2"}));
        // With both results found at once, the win decides about the timer: it is off, though a
        // draw alone would have left it running.
        ASSERT_FALSE(Form2->Timer2->Enabled());
    }
};

TEST_F(BothResultsTest, WinnerRejouerThenDrawRejouer)
{
    click(*Form5->Button1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    EXPECT_EQ(activeForm(), "Form6");
    // Answering the winner window is enough to start the judge again, even though the draw window
    // still waits for its answer.
    EXPECT_TRUE(Form2->Timer2->Enabled());
    advance(1000);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"})) << "the reset board is judged, not the old one";
    EXPECT_EQ(board(), EmptyBoard);

    setTime("07:00:00.000");
    click(*Form6->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    // The second "&Rejouer" sets the start time anew although Timer2 is already running.
    EXPECT_EQ(StartTime, 7 * 3600'000);
    EXPECT_TRUE(Form2->Timer2->Enabled());
}

TEST_F(BothResultsTest, DrawRejouerFirstStartsTheJudgeUnderTheWinnerWindow)
{
    // The winner window is in front, so the draw window has to be brought forward before it can be
    // answered first.
    userActivate(*Form6);
    click(*Form6->Button1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2"}));
    EXPECT_TRUE(Form2->Timer2->Enabled());
    advance(1000);
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2"})) << "the reset board is judged, not the old one";
    EXPECT_EQ(Form5->S->BrushColor(), clYellow);

    click(*Form5->Button2);  // "&Quitter" leaves Timer2 as it is
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form2"}));
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(beeps(), 0);
}
