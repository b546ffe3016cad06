// The judge: a full top row is a draw, four equal discs in a line a win;
// all 69 windows of four, in their fixed order, on every Timer2 tick.
#include "GameTest.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {
struct Cell {
    int i;  // row, 1 = top
    int j;  // column, 1 = left
    friend auto operator<=>(const Cell&, const Cell&) = default;
};

struct WindowOfFour {
    std::string name;
    Cell first;
    Cell last;

    std::vector<Cell> Cells() const
    {
        const int di = (last.i > first.i) - (last.i < first.i);
        const int dj = (last.j > first.j) - (last.j < first.j);
        std::vector<Cell> cells;
        for (int k = 0; k < 4; ++k)
            cells.push_back({first.i + k * di, first.j + k * dj});
        return cells;
    }
};

}  // namespace

static std::vector<WindowOfFour> AllWindows()
{
    // The twelve diagonal lines, each with its windows from the top down.
    static constexpr struct {
        const char* name;
        Cell first;
        Cell last;
    } diagonals[] = {
        {"line1", {3, 1}, {6, 4}},   {"line2", {1, 4}, {4, 7}},   {"line3a", {2, 1}, {5, 4}},
        {"line3b", {3, 2}, {6, 5}},  {"line4a", {1, 3}, {4, 6}},  {"line4b", {2, 4}, {5, 7}},
        {"line5a", {1, 1}, {4, 4}},  {"line5b", {2, 2}, {5, 5}},  {"line5c", {3, 3}, {6, 6}},
        {"line6a", {1, 2}, {4, 5}},  {"line6b", {2, 3}, {5, 6}},  {"line6c", {3, 4}, {6, 7}},
        {"line7", {1, 4}, {4, 1}},   {"line8", {3, 7}, {6, 4}},   {"line9a", {1, 5}, {4, 2}},
        {"line9b", {2, 4}, {5, 1}},  {"line10a", {2, 7}, {5, 4}}, {"line10b", {3, 6}, {6, 3}},
        {"line11a", {1, 6}, {4, 3}}, {"line11b", {2, 5}, {5, 2}}, {"line11c", {3, 4}, {6, 1}},
        {"line12a", {1, 7}, {4, 4}}, {"line12b", {2, 6}, {5, 3}}, {"line12c", {3, 5}, {6, 2}},
    };
    std::vector<WindowOfFour> rows;
    for (const auto& d : diagonals)
        rows.push_back({d.name, d.first, d.last});
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 7; ++j)
            rows.push_back({"vertical" + std::to_string(i) + std::to_string(j), {i, j}, {i + 3, j}});
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 4; ++j)
            rows.push_back({"horizontal" + std::to_string(i) + std::to_string(j), {i, j}, {i, j + 3}});
    return rows;
}

// A board with the given cells in one colour and every other disc white.
static Rows BoardWith(const std::vector<Cell>& cells, char colour, Rows rows = EmptyBoard)
{
    for (const Cell& c : cells)
        rows[static_cast<std::size_t>(c.i - 1)][static_cast<std::size_t>(c.j - 1)] = colour;
    return rows;
}

TEST(WindowsOfFour, TheTableHoldsEveryWindowOfTheBoard)
{
    std::set<std::set<Cell>> expected;
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 7; ++j)
            for (const auto& [di, dj] : {std::pair{0, 1}, {1, 0}, {1, 1}, {1, -1}}) {
                std::set<Cell> window;
                for (int k = 0; k < 4; ++k)
                    window.insert({i + k * di, j + k * dj});
                if (std::all_of(window.begin(), window.end(),
                                [](const Cell& c) { return c.i <= 6 && c.j >= 1 && c.j <= 7; }))
                    expected.insert(window);
            }
    std::set<std::set<Cell>> table;
    for (const WindowOfFour& row : AllWindows()) {
        const auto cells = row.Cells();
        EXPECT_TRUE(table.insert({cells.begin(), cells.end()}).second) << row.name << " twice";
    }
    EXPECT_EQ(table, expected);
}

class WindowsOfFour : public ::testing::TestWithParam<WindowOfFour> {};

TEST_P(WindowsOfFour, AFourOfEitherColourWins)
{
    for (const auto& [letter, colour] : {std::pair{'R', clRed}, std::pair{'Y', clYellow}}) {
        SCOPED_TRACE(letter);
        ProgramHarness h;
        ASSERT_TRUE(h.startGame());
        h.setBoard(BoardWith(GetParam().Cells(), letter));
        h.advance(100);
        EXPECT_EQ(h.visibleForms(), (FormNames{"Form5", "Form2"}));
        EXPECT_EQ(Form5->S->BrushColor(), colour);
        EXPECT_FALSE(Form2->Timer2->Enabled());
        EXPECT_EQ(h.board(), EmptyBoard) << "the winner window reset the board";
        EXPECT_EQ(h.redScore(), "210");
    }
}

TEST_P(WindowsOfFour, ThreeOfTheFourWinNothing)
{
    const auto cells = GetParam().Cells();
    ProgramHarness h;
    ASSERT_TRUE(h.startGame());
    for (std::size_t gap = 0; gap < 4; ++gap) {
        auto three = cells;
        three.erase(three.begin() + static_cast<long>(gap));
        h.setBoard(BoardWith(three, 'R', BoardWith({cells[gap]}, 'Y')));
        h.advance(100);
    }
    EXPECT_FALSE(Form5->Visible());
    EXPECT_TRUE(Form2->Timer2->Enabled());
}

INSTANTIATE_TEST_SUITE_P(All69, WindowsOfFour, ::testing::ValuesIn(AllWindows()),
                         [](const auto& info) { return info.param.name; });

TEST_F(BoardTest, AnEmptyBoardWinsNothing)
{
    advance(60'000);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(BoardFull, 0);
}

TEST_F(BoardTest, ALineOfSixShowsTheWinnerWindowOnce)
{
    int shows = 0;
    const auto formShow = Form5->OnShow;
    Form5->OnShow = [&](TObject* sender) { ++shows, formShow(sender); };
    setBoard({"Y......", ".Y.....", "..Y....", "...Y...", "....Y..", "YYYYYY."});  // line 5 and a row
    advance(100);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2"}));
    EXPECT_EQ(Form5->S->BrushColor(), clYellow);
}

struct BothColoursRow {
    const char* name;
    Rows board;
    TColor last;  // the colour of the last four in check order
};

class FoursOfBothColours : public BoardTest, public ::testing::WithParamInterface<BothColoursRow> {};

TEST_P(FoursOfBothColours, TheLastFourFoundGivesTheColour)
{
    setBoard(GetParam().board);
    advance(100);
    EXPECT_EQ(Form5->S->BrushColor(), GetParam().last);
    EXPECT_FALSE(Form2->Timer2->Enabled());
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2"}));
}

INSTANTIATE_TEST_SUITE_P(
    OneTick, FoursOfBothColours,
    ::testing::Values(
        BothColoursRow{
            "DiagonalThenVertical", {".......", ".......", "R.....Y", ".R....Y", "..R...Y", "...R..Y"}, clYellow},
        BothColoursRow{
            "VerticalThenHorizontal", {".......", ".......", "Y......", "Y......", "Y......", "YRRRR.."}, clRed},
        // Within a check the rows are the outer loop: a window further right
        // in an upper row comes before one further left in a lower row.
        BothColoursRow{
            "VerticalsRowByRow", {".R.....", "YR.....", "YR.....", "YR.....", "YY.....", "RY....."}, clYellow},
        BothColoursRow{
            "HorizontalsRowByRow", {".RRRR..", "YYYY...", ".......", ".......", ".......", "......."}, clYellow},
        BothColoursRow{"Line1ThenLine12", {"......R", ".....R.", "Y...R..", ".Y.R...", "..Y....", "...Y..."}, clRed},
        BothColoursRow{
            "HorizontalsTopDown", {".......", "RRRR...", ".......", ".......", ".......", "...YYYY"}, clYellow}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BoardTest, ATopRowFullWithoutFourIsADrawAndTheJudgeGoesOn)
{
    setBoard(DrawBoard);
    advance(100);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    EXPECT_EQ(BoardFull, 1);
    EXPECT_TRUE(Form2->Timer2->Enabled());
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_FALSE(Form5->Visible());
}

TEST_F(BoardTest, OnlyTheTopRowDecidesTheDraw)
{
    setBoard({"RRYYRRY", ".......", ".......", ".......", ".......", "......."});
    advance(100);
    EXPECT_TRUE(Form6->Visible());
}

TEST_F(BoardTest, TheLastMoveFillsTheTopRowAndMakesAFour)
{
    // Yellow's disc in column 6 completes the diagonal (1,6)-(4,3).
    setBoard({"YRRRY.R", "RYRYYRY", "RYRYRYR", "RYYYRYR", "YRYRYRY", "YYRRRYR"});
    Form2->S43->SetBrushColor(clYellow);
    advance(50);
    ASSERT_EQ(visibleForms(), FormNames{"Form2"});
    backend.logEvents = true;
    play("6");
    advance(100);
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form6", "Form2"}));
    EXPECT_EQ(activeForm(), "Form5");
    EXPECT_EQ(Form5->S->BrushColor(), clYellow);
    EXPECT_FALSE(Form2->Timer2->Enabled());
    EXPECT_EQ(board(), EmptyBoard);
    const auto& e = backend.events;
    EXPECT_LT(std::find(e.begin(), e.end(), "Form6 shown"), std::find(e.begin(), e.end(), "Form5 shown"));
}

TEST_F(BoardTest, TheOldFullRowIsNotJudgedAgainBeforeTheMirrorCatchesUp)
{
    advanceTo(1100);
    setBoard(DrawBoard);
    advance(100);  // the mirror at 1200, then the judge
    ASSERT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    play("4");  // a move on the reset board, which takes the focus
    ASSERT_EQ(visibleForms(), (FormNames{"Form2", "Form6"}));

    advance(50);  // the matrix still holds the full top row
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form6"})) << "the old draw is not announced again";
    EXPECT_EQ(board()[5], "...R...");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_EQ(redScore(), "200");

    advance(550);
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form6"}));
    EXPECT_EQ(board()[5], "...R...");
}

TEST_F(BoardTest, TheJudgeReadsOnlyTheMatrix)
{
    advanceTo(1100);
    setBoard({".......", ".......", ".......", ".......", ".......", "RRRR..."});
    advance(50);
    EXPECT_FALSE(Form5->Visible()) << "the discs have not reached the matrix yet";
    advance(50);
    EXPECT_TRUE(Form5->Visible());
}
