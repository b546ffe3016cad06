// The soak's checks must see the faults they are there for: each case
// breaks the board on purpose and expects its own complaint.
#include "GameTest.h"
#include "Invariants.h"

#include <gmock/gmock.h>

#include <array>
#include <cctype>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Builds a test name from the case's description, so Case needs a member called what. Descriptions
// in one suite must still differ after the replacement, as GoogleTest wants unique names.
template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.what;
    // GoogleTest names hold only letters, digits and underscores: "gap high up" becomes
    // "gap_high_up". The cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

struct BoardCase {
    const char* what;
    Rows rows;
    const char* complaint;
};

class BrokenBoard : public GameTest, public ::testing::WithParamInterface<BoardCase> {};

TEST_P(BrokenBoard, IsReported)
{
    // Places discs without playing moves, so the scores stay at 210 and are wrong in the gap cases
    // too. Those still get their own complaint because CheckInvariants looks at the board before
    // the scores.
    setBoard(GetParam().rows);
    DiscCount count;
    EXPECT_THAT(CheckInvariants(app(), count), ::testing::HasSubstr(GetParam().complaint));
}

// Rows run from top to bottom. In "gap" S1 is white below S8; in "gap high up" S21, S28 and S35
// are white below S42. The last two boards have no gap, but one disc asks for a score of 200. Both
// colours are tried because each has its own panel.
INSTANTIATE_TEST_SUITE_P(Faults, BrokenBoard,
                         ::testing::Values(BoardCase{"gap",
                                                     {".......", ".......", ".......", ".......", "R......", "......."},
                                                     "S8 is red above a white disc"},
                                           BoardCase{"gap high up",
                                                     {"......Y", ".......", ".......", ".......", "......R", "......R"},
                                                     "S42 is yellow above"},
                                           BoardCase{"disc without a move",
                                                     {".......", ".......", ".......", ".......", ".......", "...R..."},
                                                     "Panel2 reads \"210\" with 1 red discs"},
                                           BoardCase{"yellow disc without a move",
                                                     {".......", ".......", ".......", ".......", ".......", "Y......"},
                                                     "Panel3 reads \"210\" with 1 yellow discs"}),
                         CaseName<BoardCase>);

TEST_F(GameTest, InvariantsHoldAfterRealMovesAndComplainAboutOddColours)
{
    ASSERT_TRUE(startGame());
    // Two discs of each colour, so both panels must read 190.
    play("4455");
    DiscCount count;
    EXPECT_EQ(CheckInvariants(app(), count), "");
    EXPECT_EQ(count.red, 2);
    EXPECT_EQ(count.yellow, 2);

    Form2->S[3]->SetBrushColor(clBlue);
    EXPECT_THAT(CheckBoard(count), ::testing::HasSubstr("S3 is another colour"));
    // White again, or CheckInvariants would stop at S3 and never reach the turn indicator.
    Form2->S[3]->SetBrushColor(clWhite);
    Form2->S43->SetBrushColor(clWhite);
    EXPECT_THAT(CheckInvariants(app(), count), ::testing::HasSubstr("S43 is white"));
}

struct ChangeCase {
    const char* what;
    // Discs changed from the empty board with red to move: {n, colour}.
    std::vector<std::pair<int, TColor>> discs;
    TColor turnAfter;
    const char* complaint;  // "" when the change is sound
};

class BoardChange : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(BoardChange, IsJudged)
{
    BoardState before;
    // S1 is red and S2 yellow beforehand, so a reset has discs to clear and a flip has one to
    // recolour. Red is to move by BoardState's default.
    for (int n = 1; n <= 42; ++n)
        before.disc[n] = n <= 2 ? clYellow : clWhite;
    before.disc[1] = clRed;
    BoardState after = before;
    for (const auto& [n, colour] : GetParam().discs)
        after.disc[n] = colour;
    after.turn = GetParam().turnAfter;
    const std::string verdict = CheckChange(before, after);
    // An empty complaint needs an exact comparison: every string contains the empty one, so
    // HasSubstr would pass whatever the verdict.
    if (*GetParam().complaint == '\0')
        EXPECT_EQ(verdict, "");
    else
        EXPECT_THAT(verdict, ::testing::HasSubstr(GetParam().complaint));
}

constexpr TColor W = clWhite;
constexpr TColor R = clRed;
constexpr TColor Y = clYellow;

// Three sound changes come first, then one case for each fault CheckChange can return. "half a
// reset" clears S1 but leaves S2 yellow: one disc changed, one whitened, and the board is not all
// white.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChange,
    ::testing::Values(ChangeCase{"nothing", {}, R, ""}, ChangeCase{"a red move", {{8, R}}, Y, ""},
                      ChangeCase{"a reset", {{1, W}, {2, W}}, R, ""},
                      ChangeCase{"turn passes alone", {}, Y, "the turn passed without a move"},
                      ChangeCase{"move keeps the turn", {{8, R}}, R, "the turn did not pass"},
                      ChangeCase{"wrong colour", {{8, Y}}, Y, "S8 took yellow while red was to move"},
                      ChangeCase{"two discs", {{8, R}, {9, Y}}, Y, "2 discs changed at once"},
                      ChangeCase{"a disc flips", {{2, R}}, Y, "S2 changed from yellow to red"},
                      ChangeCase{"half a reset", {{1, W}}, R, "without a reset of the whole board"},
                      ChangeCase{"reset passes the turn", {{1, W}, {2, W}}, Y, "the turn changed with a reset"}),
    CaseName<ChangeCase>);

// The watch over time, on a program just started (splash window up, no
// tick yet): each case breaks one thing by hand, then asks the watch.
struct TimedCase {
    const char* what;
    // Does the damage to a program whose watch has started and returns the watch's answer, so each
    // case picks the calls it tests.
    std::function<std::string(ProgramHarness&, TimedInvariants&)> breakAndAsk;
    const char* complaint;
};

class BrokenInTime : public GameTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(BrokenInTime, IsReported)
{
    TimedInvariants watch(scheduler);
    watch.Start();
    // The watch must be content beforehand, so that the complaint comes from the case's own
    // damage.
    ASSERT_EQ(watch.Check(), "");
    EXPECT_THAT(GetParam().breakAndAsk(*this, watch), ::testing::HasSubstr(GetParam().complaint));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenInTime,
    ::testing::Values(TimedCase{"matrix behind the discs",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    // The tick fills the matrix from the empty board. S1 is
                                    // coloured afterwards, so its cell still holds 0 where 1 is
                                    // due.
                                    Form2->Timer1Timer(nullptr);
                                    Form2->S[1]->SetBrushColor(clRed);
                                    return w.AfterTimer1();
                                },
                                "after a Timer1 tick cell (6, 1) holds 0"},
                      TimedCase{"label behind the matrix",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    Form2->Timer1Timer(nullptr);
                                    // Label 42 belongs to cell (6, 7), whose disc S7 is white and
                                    // asks for "0".
                                    Form2->lab[42]->SetCaption("2");
                                    return w.AfterTimer1();
                                },
                                "lab42 reads \"2\""},
                      TimedCase{"four left unjudged",
                                [](ProgramHarness& h, TimedInvariants& w) {
                                    h.setBoard({".......", ".......", ".......", ".......", ".......", "RRRR..."});
                                    // AfterTimer1 compares matrix and labels before it looks for a
                                    // four, so the handler must first bring them up to date.
                                    Form2->Timer1Timer(nullptr);
                                    std::string fault = w.AfterTimer1();
                                    // No Timer2 tick runs between these two calls, so AfterTimer2
                                    // finds the four pending and Timer2 still enabled.
                                    w.BeforeTimer2();
                                    return fault + w.AfterTimer2();
                                },
                                "Timer2's next tick did not judge it"},
                      TimedCase{"four standing too long",
                                [](ProgramHarness& h, TimedInvariants& w) {
                                    h.setBoard({".......", ".......", ".......", ".......", ".......", "YYYY..."});
                                    Form2->Timer1Timer(nullptr);
                                    std::string fault = w.AfterTimer1();
                                    Form2->Timer2->OnTimer = [](TObject*) {};  // a judge that never comes
                                    // Must exceed Timer2's interval, yet end before Timer3 turns
                                    // the caption, since Check would report that fault first.
                                    h.advance(60);
                                    return fault + w.Check();
                                },
                                "unjudged for 60 ms while Timer2 runs"},
                      TimedCase{"clock behind",
                                [](ProgramHarness& h, TimedInvariants& w) {
                                    h.advance(3000);
                                    // After 3000 ms the clock is due to read 00:00:03, even with
                                    // the start set back by up to 999 ms to the beginning of its
                                    // second.
                                    Form2->tps->SetCaption("00:00:02");
                                    w.BeforeTimer2();
                                    return w.AfterTimer2();
                                },
                                "the clock shows 00:00:02 after a Timer2 tick, 00:00:03"},
                      TimedCase{"clock moving while off",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    Form2->Timer2->SetEnabled(false);
                                    // Gives Timer2 a reason to be off; without it Check would
                                    // complain of that before comparing the clock.
                                    Form3->Show();
                                    // This look records 00:00:00 as the frozen text for the second
                                    // one.
                                    std::string fault = w.Check();
                                    Form2->tps->SetCaption("00:00:01");
                                    return fault + w.Check();
                                },
                                "the clock moved from 00:00:00 to 00:00:01"},
                      TimedCase{"Timer2 off without a window",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    // Neither Form3 nor Form5 is up yet and DrawQuitterPressed was
                                    // not called, so nothing excuses the stopped timer.
                                    Form2->Timer2->SetEnabled(false);
                                    return w.Check();
                                },
                                "Timer2 is off with neither"},
                      TimedCase{"caption turned without a tick",
                                [](ProgramHarness& h, TimedInvariants& w) {
                                    // Timer3 turns the real caption in this time, but AfterTimer3
                                    // is not called, so the watch still expects the design's
                                    // caption.
                                    h.advance(500);
                                    return w.Check();
                                },
                                "the board's caption is \"uarvel"},
                      TimedCase{"caption turned twice in a tick",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    // The form's caption turns twice while the watch is told of
                                    // one tick, so it expects the text beginning with "uarvel".
                                    Form2->Timer3Timer(nullptr);
                                    Form2->Timer3Timer(nullptr);
                                    std::string fault = w.AfterTimer3();
                                    return fault + w.Check();
                                },
                                "not \"uarvel"},
                      TimedCase{"LoadStep past 100",
                                [](ProgramHarness&, TimedInvariants& w) {
                                    LoadStep = 101;
                                    std::string fault = w.Check();
                                    // Put back once the answer is taken, since LoadStep is global
                                    // and outlives this case.
                                    LoadStep = 0;
                                    return fault;
                                },
                                "LoadStep is 101"}),
    CaseName<TimedCase>);

}  // namespace
