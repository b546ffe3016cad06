// The game clock: the time elapsed since the start, shown by each Timer2
// tick; the start is taken again by every writer and every activation of
// the board window. The count runs on the steady clock: changes of the time
// of day during a game do not move it.
#include "GameTest.h"
#include "StallCases.h"

#include <functional>
#include <string>
#include <vector>

TEST_F(GameTest, TheBoardShowsZeroWhenFirstShownThenCountsEachSecond)
{
    setTime("16:45:10.300");
    ASSERT_TRUE(startGame());
    EXPECT_EQ(clock(), "00:00:00");
    advance(700);
    EXPECT_EQ(clock(), "00:00:01");
    advance(59'000);
    EXPECT_EQ(clock(), "00:01:00");
    advance(3600'000);
    EXPECT_EQ(clock(), "01:01:00");
}

TEST_F(BoardTest, TheFirstSecondAfterARestartIsShort)
{
    setTime("10:00:00.700");
    click(*Form2->Button3);
    advance(250);
    EXPECT_EQ(clock(), "00:00:00");
    advance(50);  // 10:00:01.000
    EXPECT_EQ(clock(), "00:00:01");
}

TEST_F(BoardTest, ARestartJustBeforeMidnightCountsUpThroughIt)
{
    setTime("23:59:50.000");
    click(*Form2->Button3);
    advance(20'000);
    EXPECT_EQ(clock(), "00:00:20");
    advance(3600'000);
    EXPECT_EQ(clock(), "01:00:20");
}

// The computer's clock is set back or forward while a game runs: the count
// goes on as real time, and its seconds keep turning where they did.
struct WallStepRow {
    const char* name;
    const char* start;   // the time of day of the restart
    const char* stepTo;  // the time of day set ten seconds later
};

class WallClockStep : public GameTest, public ::testing::WithParamInterface<WallStepRow> {};

TEST_P(WallClockStep, TheClockCountsTheRealElapsedTime)
{
    ASSERT_TRUE(startGame());
    setTime(GetParam().start);
    click(*Form2->Button3);
    advance(10'000);
    EXPECT_EQ(clock(), "00:00:10");
    setTime(GetParam().stepTo);
    advance(4'699);
    EXPECT_EQ(clock(), "00:00:14") << "14.999 s since the beginning of the start's second";
    advance(1);
    EXPECT_EQ(clock(), "00:00:15");
    advance(3600'000);
    EXPECT_EQ(clock(), "01:00:15");
}

INSTANTIATE_TEST_SUITE_P(Steps, WallClockStep,
                         ::testing::Values(WallStepRow{"BackAnHour", "02:30:00.300", "01:30:10.300"},
                                           WallStepRow{"ForwardAnHour", "01:30:00.300", "02:30:10.300"},
                                           WallStepRow{"BackAcrossMidnight", "00:00:02.300", "23:59:50.000"},
                                           WallStepRow{"ForwardAcrossMidnight", "23:59:40.300", "00:40:00.000"},
                                           WallStepRow{"BackASecond", "12:00:00.300", "12:00:09.300"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, FrozenAfterAWinUntilTheJudgeRunsAgain)
{
    advance(7000);
    play(RedWinsGame);
    advance(100);
    ASSERT_TRUE(Form5->Visible());
    const std::string final = clock();
    EXPECT_EQ(final, "00:00:07");
    advance(30'000);
    EXPECT_EQ(clock(), final);
    click(*Form5->Button1);
    advance(50);
    EXPECT_EQ(clock(), "00:00:00");
}

TEST_F(BoardTest, NotRestartedWhenComingBackFromAnotherApplication)
{
    advance(5000);
    userActivate(*Form2);
    advance(50);
    EXPECT_EQ(clock(), "00:00:05");
}

TEST_F(BoardTest, ADrawRestartsTheClockWhichRunsOnUnderTheDrawWindow)
{
    advance(9000);
    setBoard(DrawBoard);
    advance(100);
    ASSERT_TRUE(Form6->Visible());
    advance(2000);
    EXPECT_EQ(clock(), "00:00:02");
}

// Every writer of the start, and every way the board takes the focus back.
struct RestartRow {
    const char* name;
    std::function<void(ProgramHarness&)> before;  // untimed: opens what the restart needs
    std::function<void(ProgramHarness&)> restart;
    bool runsOn = true;  // false where the restart comes with a win, which stops Timer2
};

class ClockRestart : public ::testing::TestWithParam<RestartRow> {};

TEST_P(ClockRestart, StartsAgainFromZero)
{
    const RestartRow& row = GetParam();
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    row.before(h);
    h.advance(5000);
    h.setTime("15:30:00.250");
    row.restart(h);
    EXPECT_EQ(StartTime, (15 * 60 + 30) * 60'000);
    ASSERT_EQ(Form2->Timer2->Enabled(), row.runsOn);
    if (!row.runsOn) {
        // Stopped on the finished game's time; the next run counts from
        // this restart.
        const std::string frozen = h.clock();
        h.advance(1050);
        EXPECT_EQ(h.clock(), frozen);
        Form2->Timer2->SetEnabled(true);
        h.advance(50);
        EXPECT_EQ(h.clock(), "00:00:01");
        return;
    }
    h.advance(50);
    EXPECT_EQ(h.clock(), "00:00:00");
    h.advance(1000);
    EXPECT_EQ(h.clock(), "00:00:01");
}

namespace {
void Win(ProgramHarness& h)
{
    h.play(RedWinsGame);
    h.advance(100);
}
void Draw(ProgramHarness& h)
{
    h.setBoard(DrawBoard);
    h.advance(100);
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    EveryWriter, ClockRestart,
    ::testing::Values(RestartRow{"Rejouer", Nothing, [](ProgramHarness& h) { h.click(*Form2->Button3); }},
                      RestartRow{"AlertOk", [](ProgramHarness& h) { h.play("2222222"); },
                                 [](ProgramHarness& h) { h.click(*Form4->Button1); }},
                      RestartRow{"ContactFermer", [](ProgramHarness& h) { h.click(*Form2->Button2); },
                                 [](ProgramHarness& h) { h.click(*Form7->Button1); }},
                      RestartRow{"Non", [](ProgramHarness& h) { h.click(*Form2->Button1); },
                                 [](ProgramHarness& h) { h.click(*Form3->Button2); }},
                      RestartRow{"WinnerRejouer", Win, [](ProgramHarness& h) { h.click(*Form5->Button1); }},
                      RestartRow{"DrawRejouer", Draw, [](ProgramHarness& h) { h.click(*Form6->Button1); }},
                      RestartRow{"ClickIntoTheBoard", [](ProgramHarness& h) { h.click(*Form2->Button2); },
                                 [](ProgramHarness& h) { h.clickForm(*Form2); }},
                      RestartRow{"ColumnClickUnderADialog", [](ProgramHarness& h) { h.click(*Form2->Button2); },
                                 [](ProgramHarness& h) { h.play("5"); }},
                      RestartRow{"WinnerShown", Nothing,
                                 [](ProgramHarness& h) {
                                     h.setBoard({".......", ".......", ".......", ".......", ".......", "RRRR..."});
                                     Form2->Timer1Timer(nullptr);
                                     Form2->Timer2Timer(nullptr);
                                     ASSERT_TRUE(Form5->Visible());
                                 },
                                 false},
                      RestartRow{"DrawShown", Nothing,
                                 [](ProgramHarness& h) {
                                     h.setBoard(DrawBoard);
                                     Form2->Timer1Timer(nullptr);
                                     Form2->Timer2Timer(nullptr);
                                     ASSERT_TRUE(Form6->Visible());
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// "&Rejouer" handled while a tick of Timer2 is late: the clock starts again
// from 00:00:00 and never reads backwards.
class ClockAfterAStall : public ::testing::TestWithParam<stall::Row> {};

TEST_P(ClockAfterAStall, RestartsFromZeroWithoutReadingBackwards)
{
    EXPECT_EQ(stall::Shown(GetParam()), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, ClockAfterAStall, ::testing::ValuesIn(stall::Rows()), stall::NameOf);
