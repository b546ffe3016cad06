// The window rules as the game meets them: show, show again, hide, close
// requests, the user's own activations, and placement on the desktop.
#include "GameTest.h"

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// A close request does what the window's own dismissing button does; only
// the splash window's ends the program at once.
struct CloseRow {
    // Also the source of the test's name, once its spaces are replaced.
    const char* window;
    // Brings the window up and returns it. It is a function because the windows exist only once
    // the harness does.
    std::function<TForm*(ProgramHarness&)> open;
    // The visible windows after the request, front to back.
    FormNames stackAfter;
    std::string activeAfter;
    // Only the beeps of the request itself; those heard while opening the window are subtracted.
    int beepsFromClose;
    bool terminated;
    bool timer2After;
};

class CloseRequest : public ::testing::TestWithParam<CloseRow> {};

// Opens the row's window, sends it a close request and compares the stack, the focus, the beeps,
// the termination and the judge's timer with the row.
TEST_P(CloseRequest, DoesWhatTheWindowsOwnButtonDoes)
{
    const CloseRow& row = GetParam();
    ProgramHarness h;
    TForm* form = row.open(h);
    ASSERT_TRUE(form->Visible());
    // Set after the window is up, so that a clock start of 10:00:00.000 can only come from an
    // activation caused by the request; the half second is cut off.
    h.setTime("10:00:00.500");
    const int beepsBefore = h.beeps();

    h.closeRequest(*form);

    EXPECT_EQ(h.visibleForms(), row.stackAfter);
    EXPECT_EQ(h.activeForm(), row.activeAfter);
    EXPECT_EQ(h.beeps() - beepsBefore, row.beepsFromClose);
    EXPECT_EQ(h.app().Terminated(), row.terminated);
    EXPECT_EQ(h.backend.quitRequests, row.terminated ? 1 : 0);
    EXPECT_EQ(Form2->Timer2->Enabled(), row.timer2After);
    // The splash and board rows leave another window active, so they have no new clock start to
    // check.
    if (row.activeAfter == "Form2") {
        EXPECT_EQ(StartTime, 10 * 3600'000) << "the board took the focus back: new clock start";
    }
}

// Throws instead of using ASSERT_TRUE, which needs a function returning void; the exception fails
// the row that called it.
static TForm* Board(ProgramHarness& h)
{
    if (!h.startGame())
        throw std::runtime_error("the board never came up");
    return Form2;
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, CloseRequest,
    ::testing::Values(
        CloseRow{"splash", [](ProgramHarness&) -> TForm* { return Form1; }, {"Form1"}, "Form1", 0, true, true},
        CloseRow{"board", Board, {"Form3", "Form2"}, "Form3", 1, false, true},
        CloseRow{"quit confirmation",
                 [](ProgramHarness& h) -> TForm* {
                     Board(h);
                     h.click(*Form2->Button1);
                     // Stopped by hand, so that finding it enabled afterwards shows that the
                     // dismissal switched it on.
                     Form2->Timer2->SetEnabled(false);
                     return Form3;
                 },
                 {"Form2"},
                 "Form2",
                 0,
                 false,
                 true},
        CloseRow{"alert",
                 [](ProgramHarness& h) -> TForm* {
                     Board(h);
                     // Six discs fill the column; the seventh brings up Form4.
                     h.play("1111111");
                     return Form4;
                 },
                 {"Form2"},
                 "Form2",
                 0,
                 false,
                 true},
        CloseRow{"winner",
                 [](ProgramHarness& h) -> TForm* {
                     Board(h);
                     h.play(RedWinsGame);
                     // Gives the judge time to find the four and show Form5, which also stops
                     // Timer2.
                     h.advance(100);
                     return Form5;
                 },
                 {"Form2"},
                 "Form2",
                 0,
                 false,
                 true},
        CloseRow{"draw",
                 [](ProgramHarness& h) -> TForm* {
                     Board(h);
                     h.setBoard(DrawBoard);
                     h.advance(100);
                     // As after its "&Quitter" and "&Non": only "&Rejouer" starts the judge again.
                     Form2->Timer2->SetEnabled(false);
                     return Form6;
                 },
                 {"Form2"},
                 "Form2",
                 0,
                 false,
                 true},
        CloseRow{"contact",
                 [](ProgramHarness& h) -> TForm* {
                     Board(h);
                     h.click(*Form2->Button2);
                     return Form7;
                 },
                 {"Form2"},
                 "Form2",
                 0,
                 false,
                 true}),
    [](const auto& info) {
        std::string name = info.param.window;
        // Test names may not contain spaces: "quit confirmation" becomes "quit_confirmation".
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(BoardTest, ShowingAWindowRunsItsShowHandlerOnlyWhenItWasHidden)
{
    int shows = 0;
    // Kept so that the counting wrapper can still run the window's own show handler.
    const auto formShow = Form6->OnShow;
    Form6->OnShow = [&](TObject* sender) { ++shows, formShow(sender); };

    setBoard(DrawBoard);
    advance(100);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    EXPECT_EQ(activeForm(), "Form6");

    // Form6 goes behind Form2 but stays visible, which is the case the next Show() needs.
    userActivate(*Form2);
    ASSERT_EQ(visibleForms(), (FormNames{"Form2", "Form6"}));
    app().Dispatch([] { Form6->Show(); });  // visible already: to the front only
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    EXPECT_EQ(activeForm(), "Form6");
}

// After each hiding, the clock start tells whether the board's activation handler ran, so the time
// of day is moved first to a value not used before.
TEST_F(BoardTest, HidingTheActiveWindowActivatesTheFrontMostOtherOne)
{
    click(*Form2->Button2);  // contact
    play("1111111");         // the alert, over the contact window
    // Playing brought Form2 in front of the contact window, so it is Form2 and not Form7 that
    // comes next after the alert.
    ASSERT_EQ(visibleForms(), (FormNames{"Form4", "Form2", "Form7"}));
    setTime("11:00:00.000");

    click(*Form4->Button1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form7"}));
    EXPECT_EQ(activeForm(), "Form2");
    EXPECT_EQ(StartTime, 11 * 3600'000);

    setTime("12:00:00.000");
    // Puts Form7 in front again, so that closing it gives the board the focus a second time.
    userActivate(*Form7);
    click(*Form7->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_EQ(StartTime, 12 * 3600'000);
}

TEST_F(BoardTest, HidingAWindowBehindTheActiveOneChangesNoActivation)
{
    click(*Form2->Button2);
    // Leaves Form7 visible behind the active board.
    userActivate(*Form2);
    // Set after the activation; if hiding Form7 activated the board once more, StartTime would
    // move to 11:00.
    setTime("11:00:00.000");
    const TTime start = StartTime;
    Form7->Hide();
    EXPECT_EQ(activeForm(), "Form2");
    EXPECT_EQ(StartTime, start);
}

TEST_F(BoardTest, UserActivationOfAnotherWindowRunsItsActivationHandler)
{
    click(*Form2->Button2);
    setTime("09:30:00.000");
    // A change of the active window, unlike a repeated report of the same one, runs the handler
    // and restarts the clock.
    userActivate(*Form2);
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form7"}));
    EXPECT_EQ(activeForm(), "Form2");
    EXPECT_EQ(StartTime, 9 * 3600'000 + 30 * 60'000);
}

TEST_F(BoardTest, ComingBackFromAnotherApplicationRunsNothing)
{
    setTime("09:30:00.000");
    userActivate(*Form2);  // the window system reports the already active window
    // The handler would have set the start to exactly 09:30, so any other value shows that it did
    // not run.
    EXPECT_NE(StartTime, 9 * 3600'000 + 30 * 60'000);
    clickForm(*Form2);
    EXPECT_NE(StartTime, 9 * 3600'000 + 30 * 60'000);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
}

TEST_F(BoardTest, UserActivationOfAHiddenWindowDoesNothing)
{
    userActivate(*Form1);
    // Neither window may appear or take the focus; only showing makes a hidden window visible.
    userActivate(*Form7);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_EQ(activeForm(), "Form2");
    EXPECT_EQ(LoadStep, 100) << "the splash window's activation handler did not run";
}

// Expects each window's outer size, the client area plus borders and caption, to be centred with
// the remainder halved and rounded down.
TEST(Placement, FirstShowingCentresEveryWindowOnTheDesktop)
{
    ProgramHarness h;
    for (TForm* form : h.forms()) {
        SCOPED_TRACE(form->Name());
        h.app().Dispatch([&] { form->Show(); });
        const int outerWidth = form->ClientWidth() + 2 * RecordingBackend::BorderWidth;
        const int outerHeight =
            form->ClientHeight() + RecordingBackend::CaptionHeight + 2 * RecordingBackend::BorderWidth;
        EXPECT_EQ(form->Left(), (1024 - outerWidth) / 2);
        EXPECT_EQ(form->Top(), (768 - outerHeight) / 2);
    }
    // Form2 worked out: 745 + 6 = 751 wide and 489 + 22 = 511 high, which gives left 136 and top
    // 128.
    EXPECT_EQ(Form2->Left(), (1024 - 751) / 2);
    EXPECT_EQ(Form2->Top(), (768 - 511) / 2);
}

TEST(Placement, AWindowLargerThanTheDesktopStartsAtItsCorner)
{
    ProgramHarness h({.run = false});
    // Must be set before run(), because Form1 is placed when the loop first shows it.
    h.backend.desktop = {0, 0, 600, 200};
    h.run();
    // Each axis is treated by itself: 567 fits into 600 and leaves 16 on the left, but 287 is
    // higher than 200, so the top is 0 and not negative.
    EXPECT_EQ(Form1->Left(), (600 - 567) / 2);
    EXPECT_EQ(Form1->Top(), 0);
    ASSERT_TRUE(h.startGame());
    EXPECT_EQ(Form2->Left(), 0);
    EXPECT_EQ(Form2->Top(), 0);
}

TEST_F(BoardTest, LaterShowingsKeepTheWindowWhereItWasMoved)
{
    click(*Form2->Button2);
    const int centredLeft = Form7->Left();
    // Reports the new position as a drag by the user would.
    app().UserMoved(*Form7, 15, 25);
    click(*Form7->Button1);
    click(*Form2->Button2);
    EXPECT_EQ(Form7->Left(), 15);
    EXPECT_EQ(Form7->Top(), 25);
    // The centred position is (1024 - 460) / 2 = 282; this check makes sure the move was a real
    // change.
    EXPECT_NE(centredLeft, 15);
}

// The owner is set at each showing from the main window it is opened over, so the same Form3
// belongs first to Form1 and then to Form2.
TEST_F(GameTest, TheQuitConfirmationBelongsToTheMainWindowItWasOpenedOver)
{
    press(*Form1, "Q");
    EXPECT_EQ(Form3->Owner(), Form1);
    press(*Form3, "N");
    ASSERT_TRUE(startGame());
    press(*Form2, "Alt+Q");
    EXPECT_EQ(Form3->Owner(), Form2);
    // The two main windows themselves never get an owner here.
    EXPECT_EQ(Form1->Owner(), nullptr);
    EXPECT_EQ(Form2->Owner(), nullptr);
}

TEST_F(BoardTest, EveryOtherDialogBelongsToTheBoard)
{
    click(*Form2->Button2);  // contact
    play("1111111");         // the alert
    EXPECT_EQ(Form7->Owner(), Form2);
    EXPECT_EQ(Form4->Owner(), Form2);
    click(*Form4->Button1);
    click(*Form7->Button1);
    // Column 1 is still full from the alert, so the board is emptied before the winning game is
    // played.
    click(*Form2->Button3);  // a new game
    play(RedWinsGame);
    advance(100);
    ASSERT_TRUE(Form5->Visible());
    EXPECT_EQ(Form5->Owner(), Form2);
    advance(100);  // the mirror has seen the reset board
    click(*Form5->Button1);
    setBoard(DrawBoard);
    advance(200);
    ASSERT_TRUE(Form6->Visible());
    EXPECT_EQ(Form6->Owner(), Form2);
}

TEST_F(GameTest, AConfirmationLeftOpenWhenTheBoardComesUpStaysTheSplashsUntilShownAgain)
{
    // Starts the loading, then opens the confirmation over it; the focus stays on Form3, so the
    // count runs through.
    press(*Form1, "J");
    press(*Form1, "Q");
    ASSERT_TRUE(Form3->Visible());
    // The loading needs 1000 ms; the limit of 400 rounds, or 4000 ms, keeps a loading that never
    // ends from hanging the test.
    for (int i = 0; i < 400 && Form1->Visible(); ++i)
        advance(10);
    ASSERT_EQ(visibleForms(), (FormNames{"Form2", "Form3"}));
    EXPECT_EQ(Form3->Owner(), Form1) << "it stays behind the board, as it was";
    // An activation only changes the order of windows already visible, so the owner set at the
    // showing stays.
    userActivate(*Form3);
    EXPECT_EQ(Form3->Owner(), Form1) << "bringing it to the front does not show it again";
    // Hiding it first makes the next request a new showing, and this one takes Form2 as owner.
    press(*Form3, "N");
    press(*Form2, "Alt+Q");
    EXPECT_EQ(Form3->Owner(), Form2);
}
