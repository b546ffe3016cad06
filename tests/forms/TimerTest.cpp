// Timers on the test scheduler: the timing cases shared with the Qt timer
// host (TimerSuite.h), and what the layer itself adds: timers of hidden
// forms, the refusal of the window system to start one, and the end of a
// timer with its form.
#include "LayerTest.h"
#include "TimerSuite.h"

#include <memory>
#include <string>
#include <vector>

INSTANTIATE_TYPED_TEST_SUITE_P(Virtual, TimerSuite, ManualScheduler);

class TimerTest : public LayerTest {
protected:
    TTimer* Add(const std::string& name, int interval, bool enabled = true)
    {
        return a->AddTimer({.Name = name, .Interval = interval, .Enabled = enabled, .OnTimer = [this, name](TObject*) {
                                log.push_back(name + "@" + std::to_string(scheduler.Elapsed()));
                            }});
    }
    std::vector<std::string> log;
};

TEST_F(TimerTest, TimersTickWhileTheirFormIsHidden)
{
    Add("t", 10);
    ASSERT_FALSE(a->Visible());
    scheduler.Advance(20);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TimerTest, WithNoTimerLeftEnablingRaisesAndLeavesItStopped)
{
    TTimer* running = Add("running", 10);
    TTimer* t = Add("t", 10, false);
    scheduler.Timers().LimitTimers(1);
    try {
        t->SetEnabled(true);
        FAIL() << "no error raised";
    } catch (const EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Pas assez de timers disponibles");
    }
    EXPECT_FALSE(t->Enabled());
    scheduler.Advance(10);
    EXPECT_EQ(log, std::vector<std::string>{"running@10"});

    running->SetEnabled(false);  // frees one
    t->SetEnabled(true);
    EXPECT_TRUE(t->Enabled());
}

TEST_F(TimerTest, TheRefusalInAHandlerGoesToTheErrorBox)
{
    TTimer* t = Add("t", 10, false);
    auto* button =
        a->Add<TButton>({.Name = "Go", .Box = {0, 0, 10, 10}, .OnClick = [&](TObject*) { t->SetEnabled(true); }});
    app.Run();
    scheduler.Timers().LimitTimers(0);
    app.Click(*button);
    ASSERT_EQ(backend.errors.size(), 1u);
    EXPECT_EQ(backend.errors[0].Text, "Pas assez de timers disponibles.");
}

TEST(TimerLifetime, ATimerStopsWithItsForm)
{
    ManualScheduler scheduler;
    RecordingBackend backend;
    auto app = std::make_unique<TApplication>(backend, scheduler.Timers(), scheduler);
    ProbeForm<4>* form = nullptr;
    app->CreateForm(form);
    form->AddTimer({.Name = "t", .Interval = 10});
    EXPECT_EQ(scheduler.Timers().RunningTimers(), 1);
    app.reset();
    EXPECT_EQ(scheduler.Timers().RunningTimers(), 0);
    EXPECT_EQ(Application, nullptr);
}
