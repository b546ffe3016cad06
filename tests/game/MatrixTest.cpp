// The matrix mirror: every Timer1 tick copies the discs into BoardMatrix,
// top row first, then writes each cell into its digit label.
#include "GameTest.h"

#include <array>
#include <functional>
#include <string>

namespace {
// Both indices count from 1: i is the row from the top, j the column from the left.
int Cell(int i, int j)
{
    return BoardMatrix[i][j];
}

// The labels as six rows of digits, top row first.
Rows Labels()
{
    Rows rows;
    for (int i = 1; i <= 6; ++i) {
        std::string row;
        // The labels are numbered row by row from the top, so row 6, column 7 is 7 * 5 + 7 = 42.
        for (int j = 1; j <= 7; ++j)
            row += Form2->lab[7 * (i - 1) + j]->Caption();
        rows.push_back(row);
    }
    return rows;
}

// Gives the codes in the same form as Labels, so that one expected value can be held against both.
Rows Matrix()
{
    Rows rows;
    for (int i = 1; i <= 6; ++i) {
        std::string row;
        for (int j = 1; j <= 7; ++j)
            row += std::to_string(Cell(i, j));
        rows.push_back(row);
    }
    return rows;
}
}  // namespace

TEST_F(BoardTest, MirrorsTheDiscsTopRowFirst)
{
    const Rows discs = {"R......", "Y......", ".......", ".......", "......Y", "R.....R"};
    setBoard(discs);
    // The handler is called directly, so the test does not depend on when the timer ticks.
    Form2->Timer1Timer(nullptr);
    const Rows codes = {"1000000", "2000000", "0000000", "0000000", "0000002", "1000001"};
    EXPECT_EQ(Matrix(), codes);
    EXPECT_EQ(Labels(), codes);
    // Discs are numbered from the bottom row up, labels from the top row down. The top-left place
    // is therefore S36 but lab[1].
    EXPECT_EQ(Cell(1, 1), 1) << "S36, the top-left disc";
    EXPECT_EQ(Cell(6, 7), 1) << "S7, the bottom-right disc";
    EXPECT_EQ(Form2->lab[1]->Caption(), "1");
    EXPECT_EQ(Form2->lab[35]->Caption(), "2");
    EXPECT_EQ(Form2->lab[42]->Caption(), "1");
}

TEST_F(BoardTest, EveryDiscMapsToItsOwnCell)
{
    for (int n = 1; n <= 42; ++n) {
        setBoard(EmptyBoard);
        Form2->S[n]->SetBrushColor(clYellow);
        Form2->Timer1Timer(nullptr);
        // r counts rows from the bottom, so the matrix row is 7 - r. For S36, r is 35 / 7 + 1 = 6
        // and c is 1, which gives cell (1, 1) and lab[1].
        const int r = (n - 1) / 7 + 1;
        const int c = (n - 1) % 7 + 1;
        EXPECT_EQ(Cell(7 - r, c), 2) << "S" << n;
        EXPECT_EQ(Form2->lab[7 * (6 - r) + c]->Caption(), "2") << "S" << n;
        // The sum over the whole matrix is 2, the code of the one yellow disc, so no second cell
        // was written for it.
        int others = 0;
        for (int i = 1; i <= 6; ++i)
            for (int j = 1; j <= 7; ++j)
                others += Cell(i, j);
        EXPECT_EQ(others, 2) << "S" << n;
    }
}

TEST_F(BoardTest, AnyOtherColourIsEmpty)
{
    Form2->S[1]->SetBrushColor(clBlue);
    Form2->S[2]->SetBrushColor(clBlack);
    Form2->S[3]->SetBrushColor(clActiveCaption);
    // One step away from clRed, 0x000000FF: the colour has to match exactly, a near red counts as
    // empty.
    Form2->S[4]->SetBrushColor(0x000000FE);
    Form2->Timer1Timer(nullptr);
    EXPECT_EQ(Matrix()[5], "0000000");
}

TEST_F(BoardTest, TheMatrixLagsTheDiscsUntilTheNextTick)
{
    // The moves are made right after a tick, so a whole interval of 100 ms lies before the next
    // one and the 99 + 1 below meets its edge.
    advanceTo(1100);
    play("44");
    EXPECT_EQ(Cell(6, 4), 0) << "not before the tick";
    advance(99);
    EXPECT_EQ(Cell(6, 4), 0);
    advance(1);
    EXPECT_EQ(Cell(6, 4), 1);
    EXPECT_EQ(Cell(5, 4), 2);

    click(*Form2->Button3);  // "&Rejouer"
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(Cell(6, 4), 1) << "the old codes stay until the next tick";
    advance(50);  // a judge tick in between leaves it as it is
    EXPECT_EQ(Cell(6, 4), 1);
    advance(50);
    EXPECT_EQ(Matrix(), Rows(6, "0000000"));
}

TEST_F(BoardTest, AllCellsAreWrittenBeforeTheFirstLabelChanges)
{
    advanceTo(1100);
    const Rows discs = {"Y......", ".......", ".......", ".......", ".......", "RY....."};
    setBoard(discs);
    Rows seen;
    // A label repaints as soon as its caption changes, so the hook can look at the matrix in the
    // middle of a tick. Only the first label's repaint is kept; were cells and labels written in
    // turn, the bottom row would still be zeros then.
    backend.onRepaint = [&](const TControl& control) {
        if (seen.empty() && control.Name().starts_with("lab"))
            seen = Matrix();
    };
    advance(100);
    EXPECT_EQ(seen, (Rows{"2000000", "0000000", "0000000", "0000000", "0000000", "1200000"}));
}

TEST_F(GameTest, TheMirrorRunsWhileTheBoardIsHidden)
{
    // The game has not been started, so the board is not up yet. S5 is in the bottom row, column
    // 5, which is lab[7 * 5 + 5] = lab[40].
    Form2->S[5]->SetBrushColor(clRed);
    advance(100);
    EXPECT_EQ(Cell(6, 5), 1);
    EXPECT_EQ(Form2->lab[40]->Caption(), "1");
    EXPECT_EQ(Form2->lab[1]->Caption(), "0") << "the design text \"lab\" is gone at the first tick";
}

TEST_F(BoardTest, AnUnchangedLabelIsNotDrawnAgain)
{
    // The first tick replaces the design text, so the count is taken after it. The 10 seconds that
    // follow are a hundred ticks with nothing new to show.
    advance(100);
    const int before = backend.Repaints(*Form2->lab[1]);
    advance(10'000);
    EXPECT_EQ(backend.Repaints(*Form2->lab[1]), before);
    play("1");
    advance(100);
    // The disc lands in S1, bottom left, whose label is 7 * 5 + 1 = 36.
    EXPECT_EQ(backend.Repaints(*Form2->lab[36]), 2) << "\"lab\" to \"0\" at the first tick, then \"1\"";
    EXPECT_EQ(backend.Repaints(*Form2->lab[1]), before);
}
