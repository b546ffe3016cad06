// The idle program: ticks that would change nothing pass without waking it,
// and whatever a player sees still happens at the same virtual millisecond
// as it does with every tick run.
#include "GameTest.h"

#include <algorithm>
#include <functional>

namespace {

// Every tick of every timer runs, as though none could be let pass.
void RunEveryTick(TApplication& app)
{
    for (const auto& form : app.Forms())
        for (const auto& timer : form->Timers())
            timer->Quiet = nullptr;
}

std::string Shows(const TControl& control)
{
    switch (control.Kind()) {
    case TControlKind::Label: {
        const auto& label = static_cast<const TLabel&>(control);
        return label.Caption() + " " + std::to_string(label.Font().Color);
    }
    case TControlKind::Shape:
        return std::to_string(static_cast<const TShape&>(control).BrushColor());
    case TControlKind::Gauge:
        return std::to_string(static_cast<const TGauge&>(control).Progress());
    case TControlKind::Panel:
        return static_cast<const TPanel&>(control).Caption();
    default:
        return "";
    }
}

// 9:59:58.650: the clock's seconds fall between the caption's ticks.
constexpr TTime Start = ((9 * 60 + 59) * 60 + 58) * TTime{1000} + 650;

using Script = std::function<void(ProgramHarness&)>;

// What a player is shown while the script runs, each with its virtual
// millisecond: windows shown, hidden, brought to the front and activated,
// captions, beeps, and every control of a visible window that changed, with
// what it shows.
std::vector<std::string> Seen(const Script& script, bool everyTick)
{
    ProgramHarness h(ProgramHarness::Options{.timeOfDay = Start});
    if (everyTick)
        RunEveryTick(h.app());
    h.backend.logEvents = true;
    h.backend.clock = [&h] { return h.elapsed(); };
    h.backend.onRepaint = [&h](const TControl& control) {
        if (control.Form().Visible())
            h.backend.Log(control.Form().Name() + "." + control.Name() + " " + Shows(control));
    };
    script(h);
    std::vector<std::string> seen;
    for (const std::string& event : h.backend.events)
        if (!event.ends_with(" changed"))  // the same, without the window and what it shows
            seen.push_back(event);
    seen.push_back("caption: " + Form2->Caption());
    return seen;
}

constexpr std::int64_t TenMinutes = 10 * 60'000;

// Moves a few milliseconds apart, none on a tick.
void PlaySlowly(ProgramHarness& h, std::string_view columns)
{
    for (const char column : columns) {
        h.play(std::string(1, column));
        h.advance(23);
    }
}

struct ScriptRow {
    const char* name;
    Script script;
};

class AsWithEveryTickRun : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(AsWithEveryTickRun, EverythingShowsAtTheSameMoment)
{
    const std::vector<std::string> quiet = Seen(GetParam().script, false);
    EXPECT_GT(quiet.size(), 10u);
    EXPECT_EQ(quiet, Seen(GetParam().script, true));
}

INSTANTIATE_TEST_SUITE_P(Table, AsWithEveryTickRun,
                         ::testing::Values(ScriptRow{"SplashIdleThenJouer",
                                                     [](ProgramHarness& h) {
                                                         h.advance(TenMinutes + 7);
                                                         h.press(*Form1, "J");
                                                         h.advance(3000);
                                                     }},
                                           ScriptRow{"BoardIdleThenAWinAndRejouer",
                                                     [](ProgramHarness& h) {
                                                         h.startGame();
                                                         h.advance(TenMinutes + 37);
                                                         PlaySlowly(h, RedWinsGame);
                                                         h.advance(500);
                                                         h.click(*Form5->Button1);
                                                         h.advance(2000);
                                                     }},
                                           ScriptRow{"BoardIdleThenADraw",
                                                     [](ProgramHarness& h) {
                                                         h.startGame();
                                                         h.advance(TenMinutes + 11);
                                                         PlaySlowly(h, DrawGame);
                                                         h.advance(2000);
                                                     }},
                                           ScriptRow{"DialogsRestartTheClock",
                                                     [](ProgramHarness& h) {
                                                         h.startGame();
                                                         h.advance(TenMinutes + 433);
                                                         h.click(*Form2->Button2);
                                                         h.advance(1234);
                                                         h.click(*Form7->Button1);
                                                         h.advance(5321);
                                                         h.play("4444444");
                                                         h.advance(777);
                                                         h.click(*Form4->Button1);
                                                         h.advance(3000);
                                                     }},
                                           ScriptRow{"TimeOfDaySetDuringTheQuiet",
                                                     [](ProgramHarness& h) {
                                                         h.startGame();
                                                         h.advance(TenMinutes + 20);
                                                         h.setTime("15:30:00.420");
                                                         h.advance(3000);
                                                         h.setTime("15:29:59.990");
                                                         h.advance(3000);
                                                     }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Idle, AfterTenIdleMinutesTheMirrorAndTheJudgeKeepTheirPhase)
{
    const std::vector<std::string> seen = Seen(
        [](ProgramHarness& h) {
            h.startGame();
            h.advanceTo(TenMinutes + 1037);
            h.play(RedWinsGame);
            h.advance(100);
        },
        false);
    // The mirror ticks every 100 ms from the board's creation at 0, the judge
    // every 50 ms; on a tie the mirror goes first.
    const auto at = [&](const std::string& event) { return std::find(seen.begin(), seen.end(), event) != seen.end(); };
    EXPECT_TRUE(at("601100 Form2.lab36 1 " + std::to_string(clInactiveCaptionText)));
    EXPECT_TRUE(at("601100 Form5 shown"));
    EXPECT_TRUE(at("601100 Form5.S " + std::to_string(clRed)));
}

struct WakeRow {
    const char* name;
    bool board;
    int perSecond;
};

class IdleWakeUps : public ::testing::TestWithParam<WakeRow> {};

// On the board: the caption twice a second and the clock once. On the
// splash: the title's flash five times a second, one in five with the
// hidden board's caption, which turns twice, and its clock once.
TEST_P(IdleWakeUps, TheProgramWakesOnlyForWhatChanges)
{
    ProgramHarness h(ProgramHarness::Options{.timeOfDay = Start});
    if (GetParam().board) {
        ASSERT_TRUE(h.startGame());
    }
    h.advance(1000);
    const std::int64_t before = h.scheduler.WakeUps();
    h.advance(TenMinutes);
    EXPECT_EQ(h.scheduler.WakeUps() - before, GetParam().perSecond * TenMinutes / 1000);
}

INSTANTIATE_TEST_SUITE_P(Table, IdleWakeUps, ::testing::Values(WakeRow{"Board", true, 3}, WakeRow{"Splash", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
