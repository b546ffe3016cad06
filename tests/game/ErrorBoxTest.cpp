// An error inside a handler goes to the error box and the program goes on.
#include "GameTest.h"

#include <string>
#include <vector>

TEST_F(GameTest, JouerWithoutAFreeTimerReportsItAndTheProgramGoesOn)
{
    scheduler.Timers().LimitTimers(scheduler.Timers().RunningTimers());
    press(*Form1, "J");
    ASSERT_EQ(errors(), std::vector<std::string>{"Pas assez de timers disponibles."});
    EXPECT_EQ(backend.errors[0].Title, "quarvel");
    // The steps before the failing one were done; the loading does not run.
    EXPECT_TRUE(Form1->Label6->Visible());
    EXPECT_TRUE(Form1->Gauge1->Visible());
    EXPECT_FALSE(Form1->Timer2->Enabled());
    advance(2000);
    EXPECT_EQ(visibleForms(), FormNames{"Form1"});
    EXPECT_NE(Form1->Label1->Font().Color, clActiveCaption) << "the other timers run on";

    scheduler.Timers().LimitTimers(1000);
    ASSERT_TRUE(startGame());
    EXPECT_EQ(errors().size(), 1u);
}

TEST_F(BoardTest, NonWithoutAFreeTimerLeavesTheConfirmationOpen)
{
    play(RedWinsGame);
    advance(100);
    click(*Form5->Button2);
    scheduler.Timers().LimitTimers(scheduler.Timers().RunningTimers());
    click(*Form3->Button2);
    EXPECT_EQ(errors(), std::vector<std::string>{"Pas assez de timers disponibles."});
    EXPECT_TRUE(Form3->Visible());
    EXPECT_FALSE(app().Terminated());
}
