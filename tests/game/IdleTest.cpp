// The idle program: ticks that would change nothing pass without waking it,
// and whatever a player sees still happens at the same virtual millisecond
// as it does with every tick run.
#include "IdleScripts.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace idle;

class AsWithEveryTickRun : public ::testing::TestWithParam<ScriptRow> {};

TEST_P(AsWithEveryTickRun, EverythingShowsAtTheSameMoment)
{
    const std::vector<std::string> quiet = Seen(GetParam().script, false);
    EXPECT_GT(quiet.size(), 10u);
    EXPECT_EQ(quiet, Seen(GetParam().script, true));
}

INSTANTIATE_TEST_SUITE_P(Table, AsWithEveryTickRun, ::testing::ValuesIn(Scripts()), NameOf);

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
    const std::int64_t before = h.time().Timers().WakeUps();
    h.advance(TenMinutes);
    EXPECT_EQ(h.time().Timers().WakeUps() - before, GetParam().perSecond * TenMinutes / 1000);
}

INSTANTIATE_TEST_SUITE_P(Table, IdleWakeUps, ::testing::Values(WakeRow{"Board", true, 3}, WakeRow{"Splash", false, 7}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
