// The splash window: Waiting, Loading, Done, and the flashing title.
#include "GameTest.h"

#include <algorithm>
#include <string>
#include <vector>

// Drives the first window through virtual time and checks the loading counter, the gauge and the
// window stack after each stretch. Button1 shows the gauge and enables Timer2; each of its 10 ms
// ticks raises LoadStep by one and leaves the gauge one behind it. The hundredth tick stops the
// timer and puts Form2 in place of Form1. An activation of Form1 sets LoadStep back to 0 without
// stopping the timer, so several tests depend on which window has the focus.
TEST_F(GameTest, WaitingUntilJouer)
{
    advance(5000);
    EXPECT_EQ(visibleForms(), FormNames{"Form1"});
    EXPECT_FALSE(Form1->Label6->Visible());
    EXPECT_FALSE(Form1->Gauge1->Visible());
    EXPECT_FALSE(Form1->Timer2->Enabled());
    EXPECT_EQ(LoadStep, 0);
}

TEST_F(GameTest, JouerLoadsAHundredStepsThenHandsOverToTheBoard)
{
    click(*Form1->Button1);
    EXPECT_TRUE(Form1->Label6->Visible());
    EXPECT_TRUE(Form1->Gauge1->Visible());
    EXPECT_TRUE(Form1->Timer2->Enabled());

    // After n ticks the gauge reads n - 1: the tick at 10 ms gives 0 and LoadStep 1, the one at
    // 500 ms gives 49 and LoadStep 50.
    advance(10);
    EXPECT_EQ(Form1->Gauge1->Progress(), 0);
    EXPECT_EQ(LoadStep, 1);
    advance(490);
    EXPECT_EQ(Form1->Gauge1->Progress(), 49);
    EXPECT_EQ(LoadStep, 50);
    advance(490);
    EXPECT_EQ(Form1->Gauge1->Progress(), 98);
    EXPECT_EQ(visibleForms(), FormNames{"Form1"});

    advance(10);  // the hundredth step
    EXPECT_EQ(Form1->Gauge1->Progress(), 99);
    EXPECT_EQ(LoadStep, 100);
    EXPECT_FALSE(Form1->Timer2->Enabled());
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_EQ(activeForm(), "Form2");
    EXPECT_EQ(app().MainForm(), Form1) << "hidden for good, still the main window";

    // Ten more seconds would be a thousand more steps if the timer still ran.
    advance(10'000);
    EXPECT_EQ(LoadStep, 100);
    EXPECT_EQ(Form1->Gauge1->Progress(), 99);
    EXPECT_FALSE(Form1->Visible());
}

TEST_F(GameTest, TheGaugeNeverShowsAHundred)
{
    int highest = -1;
    int repaints = 0;
    click(*Form1->Button1);
    // The limit of 5000 ms makes a loading that never ends fail the checks below instead of
    // hanging the test.
    while (Form1->Visible() && elapsed() < 5000) {
        advance(1);
        highest = std::max(highest, Form1->Gauge1->Progress());
    }
    repaints = backend.Repaints(*Form1->Gauge1);
    EXPECT_EQ(highest, 99);
    // The first tick writes 0, which the gauge already holds, so only the values 1 to 99 repaint
    // it.
    EXPECT_EQ(repaints, 1 + 99) << "shown once, then one repaint per new value";
}

TEST_F(GameTest, TheBoardIsVisibleBeforeTheSplashHides)
{
    // Switched on before the start, because both events happen inside startGame().
    backend.logEvents = true;
    ASSERT_TRUE(startGame());
    const auto& events = backend.events;
    const auto boardShown = std::find(events.begin(), events.end(), "Form2 shown");
    const auto splashHidden = std::find(events.begin(), events.end(), "Form1 hidden");
    // Without these two checks a missing hide event would pass: its iterator would be end(), which
    // compares greater than any position found.
    ASSERT_NE(boardShown, events.end());
    ASSERT_NE(splashHidden, events.end());
    EXPECT_LT(boardShown, splashHidden);
}

TEST_F(GameTest, ASecondJouerDuringTheLoadingChangesNothing)
{
    click(*Form1->Button1);
    advance(25);  // steps at 10 and 20
    ASSERT_EQ(LoadStep, 2);
    press(*Form1, "J");
    click(*Form1->Button1);
    EXPECT_EQ(LoadStep, 2);
    advance(5);  // the period is not restarted: the step at 30 comes
    // A period restarted at 25 ms would tick next at 35 ms, and the count would still be 2 here.
    EXPECT_EQ(LoadStep, 3);
    EXPECT_EQ(Form1->Gauge1->Progress(), 2);
}

TEST_F(GameTest, AnActivationDuringTheLoadingStartsTheCountAgain)
{
    click(*Form1->Button1);
    advance(300);
    ASSERT_EQ(LoadStep, 30);
    click(*Form1->Button2);  // "&Quitter": the loading goes on behind the confirmation
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form1"}));
    advance(100);
    EXPECT_EQ(LoadStep, 40);

    // Hiding Form3 activates Form1, and it is that activation which resets LoadStep; the gauge is
    // written only by a tick.
    click(*Form3->Button2);  // "&Non": the splash window takes the focus back
    EXPECT_EQ(activeForm(), "Form1");
    EXPECT_EQ(LoadStep, 0);
    EXPECT_EQ(Form1->Gauge1->Progress(), 39) << "the gauge keeps its value until the next step";
    advance(10);
    EXPECT_EQ(Form1->Gauge1->Progress(), 0);

    // One step has been counted since the reset, so 980 ms brings the count to 99 and the next 10
    // ms to the hundredth step.
    advance(980);
    EXPECT_TRUE(Form1->Visible());
    advance(10);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
}

TEST_F(GameTest, AClickIntoTheSplashWindowAlsoStartsTheCountAgain)
{
    click(*Form1->Button1);
    click(*Form1->Button2);
    advance(200);
    userActivate(*Form1);
    EXPECT_EQ(LoadStep, 0);
    EXPECT_EQ(visibleForms(), (FormNames{"Form1", "Form3"}));
}

TEST_F(GameTest, LoadingThatEndsUnderTheConfirmationBringsTheBoardInFront)
{
    click(*Form1->Button1);
    advance(500);
    click(*Form1->Button2);
    EXPECT_EQ(beeps(), 1);
    // Opening the confirmation does not activate Form1, so the fifty steps already made still
    // count and fifty more finish the loading.
    advance(500);
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form3"}));
    EXPECT_EQ(activeForm(), "Form2");
}

TEST_F(GameTest, QuitterBeepsThenShowsTheConfirmation)
{
    backend.logEvents = true;
    press(*Form1, "Q");
    EXPECT_EQ(beeps(), 1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form3", "Form1"}));
    EXPECT_EQ(activeForm(), "Form3");
    EXPECT_FALSE(Form1->Timer2->Enabled()) << "the splash window stays Waiting";
}

TEST_F(GameTest, OuiDuringTheLoadingEndsTheProgram)
{
    click(*Form1->Button1);
    advance(300);
    click(*Form1->Button2);
    click(*Form3->Button1);
    EXPECT_TRUE(app().Terminated());
    const int step = LoadStep;
    // The seventy steps left would need only 700 ms, so a timer still being served would have
    // brought up the board by now.
    advance(2000);
    EXPECT_EQ(LoadStep, step) << "no handler runs after termination";
    EXPECT_FALSE(Form2->Visible());
}

TEST_F(GameTest, TitleHasTheCaptionColourThenFlashesBlueAndRed)
{
    const TColor expected[] = {clActiveCaption, clBlue, clRed, clBlue, clRed};
    EXPECT_EQ(Form1->Label1->Font().Color, expected[0]);
    advance(199);
    EXPECT_EQ(Form1->Label1->Font().Color, expected[0]);
    for (int tick = 1; tick < 5; ++tick) {
        // Timer1 has a period of 200 ms, so expected[tick] is the colour from the tick at 200 *
        // tick on.
        advanceTo(200 * tick);
        EXPECT_EQ(Form1->Label1->Font().Color, expected[tick]) << "tick " << tick;
    }
}

// Timer1 runs in every state, Done included; but the flash of a window that
// is never shown again shows nothing, so its ticks pass without waking the
// program and the hidden title keeps the colour it was hidden with.
TEST_F(BoardTest, TheHiddenTitleFlashesUnseen)
{
    const TColor before = Form1->Label1->Font().Color;
    const int repaints = backend.Repaints(*Form1->Label1);
    advance(10'000);
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Label1->Font().Color, before);
    // Fifty ticks are an even number, so a colour that flipped at each one would end as it began;
    // the repaint count is what rules that out.
    EXPECT_EQ(backend.Repaints(*Form1->Label1), repaints);
}
