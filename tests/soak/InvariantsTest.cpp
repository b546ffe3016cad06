// The soak's checks must see the faults they are there for: each case
// breaks the board on purpose and expects its own complaint.
#include "GameTest.h"
#include "Invariants.h"

#include <gmock/gmock.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = info.param.what;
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
    setBoard(GetParam().rows);
    DiscCount count;
    EXPECT_THAT(CheckInvariants(app(), count), ::testing::HasSubstr(GetParam().complaint));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenBoard,
    ::testing::Values(
        BoardCase{"gap", {".......", ".......", ".......", ".......", "R......", "......."}, "S8 is red above a white disc"},
        BoardCase{"gap high up", {"......Y", ".......", ".......", ".......", "......R", "......R"}, "S42 is yellow above"},
        BoardCase{"disc without a move", {".......", ".......", ".......", ".......", ".......", "...R..."},
                  "Panel2 reads \"210\" with 1 red discs"},
        BoardCase{"yellow disc without a move", {".......", ".......", ".......", ".......", ".......", "Y......"},
                  "Panel3 reads \"210\" with 1 yellow discs"}),
    CaseName<BoardCase>);

TEST_F(GameTest, InvariantsHoldAfterRealMovesAndComplainAboutOddColours)
{
    ASSERT_TRUE(startGame());
    play("4455");
    DiscCount count;
    EXPECT_EQ(CheckInvariants(app(), count), "");
    EXPECT_EQ(count.red, 2);
    EXPECT_EQ(count.yellow, 2);

    Form2->S[3]->SetBrushColor(clBlue);
    EXPECT_THAT(CheckBoard(count), ::testing::HasSubstr("S3 is another colour"));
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
    for (int n = 1; n <= 42; ++n)
        before.disc[n] = n <= 2 ? clYellow : clWhite;
    before.disc[1] = clRed;
    BoardState after = before;
    for (const auto& [n, colour] : GetParam().discs)
        after.disc[n] = colour;
    after.turn = GetParam().turnAfter;
    const std::string verdict = CheckChange(before, after);
    if (*GetParam().complaint == '\0')
        EXPECT_EQ(verdict, "");
    else
        EXPECT_THAT(verdict, ::testing::HasSubstr(GetParam().complaint));
}

constexpr TColor W = clWhite;
constexpr TColor R = clRed;
constexpr TColor Y = clYellow;

INSTANTIATE_TEST_SUITE_P(
    Cases, BoardChange,
    ::testing::Values(ChangeCase{"nothing", {}, R, ""},
                      ChangeCase{"a red move", {{8, R}}, Y, ""},
                      ChangeCase{"a reset", {{1, W}, {2, W}}, R, ""},
                      ChangeCase{"turn passes alone", {}, Y, "the turn passed without a move"},
                      ChangeCase{"move keeps the turn", {{8, R}}, R, "the turn did not pass"},
                      ChangeCase{"wrong colour", {{8, Y}}, Y, "S8 took yellow while red was to move"},
                      ChangeCase{"two discs", {{8, R}, {9, Y}}, Y, "2 discs changed at once"},
                      ChangeCase{"a disc flips", {{2, R}}, Y, "S2 changed from yellow to red"},
                      ChangeCase{"half a reset", {{1, W}}, R, "without a reset of the whole board"},
                      ChangeCase{"reset passes the turn", {{1, W}, {2, W}}, Y, "the turn changed with a reset"}),
    CaseName<ChangeCase>);

}  // namespace
