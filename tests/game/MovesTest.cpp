// Moves: a click on a column drops the disc of the player in turn into the
// lowest white disc, passes the turn and lowers the mover's score.
#include "GameTest.h"

#include <array>
#include <string>
#include <vector>

// One column with the names of its six discs, in the order in which they must fill.
struct ColumnRow {
    int column;
    Names discsBottomUp;
};

// Joins the running board of BoardTest with a parameter, so each column starts on a fresh board.
class ColumnTable : public BoardTest, public ::testing::WithParamInterface<ColumnRow> {};

TEST_P(ColumnTable, FillsFromTheBottomInTurnThenRefuses)
{
    const ColumnRow& row = GetParam();
    TBitBtn* button = Form2->B[row.column];
    // The moves go through the array B, so its index must agree with the button's name before the
    // rest means anything.
    ASSERT_EQ(button->Name(), "B" + std::to_string(row.column));
    TColor expected = clRed;
    for (const std::string& name : row.discsBottomUp) {
        click(*button);
        // The cast gives null both for an unknown name and for a control that is no shape, and the
        // assertion stops the test before it is used.
        const auto* disc = dynamic_cast<const TShape*>(Form2->FindControl(name));
        ASSERT_NE(disc, nullptr) << name << " is no disc of the board";
        EXPECT_EQ(disc->BrushColor(), expected) << name;
        // Once the disc is placed, S43 must already show the other player, who is also the one
        // expected to make the next move.
        expected = expected == clRed ? clYellow : clRed;
        EXPECT_EQ(Form2->S43->BrushColor(), expected);
    }
    // Six moves are three for each player at 10 points: 210 - 30 = 180.
    EXPECT_EQ(redScore(), "180");
    EXPECT_EQ(yellowScore(), "180");
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});

    const Rows full = board();
    // The seventh click finds the column full. Form4 comes up, and board, turn and scores must
    // stay as they were, so the refused move costs nothing.
    click(*button);
    EXPECT_EQ(visibleForms(), (FormNames{"Form4", "Form2"}));
    EXPECT_EQ(board(), full);
    EXPECT_EQ(turn(), 'R');
    EXPECT_EQ(redScore(), "180");
    EXPECT_EQ(yellowScore(), "180");
    EXPECT_EQ(beeps(), 0) << "the alert comes without a beep";
}

INSTANTIATE_TEST_SUITE_P(Columns, ColumnTable,
                         ::testing::Values(ColumnRow{1, {"S1", "S8", "S15", "S22", "S29", "S36"}},
                                           ColumnRow{2, {"S2", "S9", "S16", "S23", "S30", "S37"}},
                                           ColumnRow{3, {"S3", "S10", "S17", "S24", "S31", "S38"}},
                                           ColumnRow{4, {"S4", "S11", "S18", "S25", "S32", "S39"}},
                                           ColumnRow{5, {"S5", "S12", "S19", "S26", "S33", "S40"}},
                                           ColumnRow{6, {"S6", "S13", "S20", "S27", "S34", "S41"}},
                                           ColumnRow{7, {"S7", "S14", "S21", "S28", "S35", "S42"}}),
                         [](const auto& info) { return "B" + std::to_string(info.param.column); });

TEST_F(BoardTest, RejouerInTheMiddleOfAGameKeepsOnlyTheTurn)
{
    advance(7000);
    play("44332");  // three red moves, two yellow: yellow to move
    advance(100);
    ASSERT_NE(clock(), "00:00:00");
    // Set to half a second before a full one, so that the 500 ms below end exactly on 11:11:12.
    setTime("11:11:11.500");
    click(*Form2->Button3);
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_EQ(turn(), 'Y');
    advance(50);
    EXPECT_EQ(clock(), "00:00:00");
    // Only half a second has gone by since "&Rejouer", yet the clock shows one. It follows the
    // whole seconds of the time of day, not the time elapsed.
    advance(450);  // 11:11:12.000
    EXPECT_EQ(clock(), "00:00:01");
    play("1");
    EXPECT_EQ(board()[5], "Y......") << "yellow opens the new game";
    EXPECT_EQ(yellowScore(), "200");
}

TEST_F(BoardTest, FirstMoveAfterStartUpIsRed)
{
    play("4");
    EXPECT_EQ(board(), (Rows{".......", ".......", ".......", ".......", ".......", "...R..."}));
    EXPECT_EQ(turn(), 'Y');
    EXPECT_EQ(redScore(), "200");
    EXPECT_EQ(yellowScore(), "210");
}

TEST_F(BoardTest, EachMoveLowersOnlyTheMoversScore)
{
    // One move a step, red first, so the changed score alternates between the two. The second disc
    // in column 3 is yellow and lies on the red one, as the board at the end shows.
    const struct {
        const char* moves;
        const char* red;
        const char* yellow;
    } steps[] = {{"1", "200", "210"}, {"2", "200", "200"}, {"3", "190", "200"},
                 {"3", "190", "190"}, {"5", "180", "190"}, {"7", "180", "180"}};
    for (const auto& step : steps) {
        play(step.moves);
        EXPECT_EQ(redScore(), step.red);
        EXPECT_EQ(yellowScore(), step.yellow);
    }
    EXPECT_EQ(board(), (Rows{".......", ".......", ".......", ".......", "..Y....", "RYR.R.Y"}));
}

TEST_F(BoardTest, AFullBoardLeavesBothScoresAtZero)
{
    // All 42 discs are played as moves, 21 for each player, and 21 * 10 uses up the 210 points
    // exactly. An even number of moves leaves red in turn.
    play(DrawGame);
    EXPECT_EQ(board(), DrawBoard);
    EXPECT_EQ(redScore(), "0");
    EXPECT_EQ(yellowScore(), "0");
    EXPECT_EQ(turn(), 'R');
}

TEST_F(BoardTest, TheTurnPassesAndTheScoreFallsBeforeTheDiscIsPlaced)
{
    // Switched on after the set-up, so the list holds the events of these two moves alone. Their
    // order is part of the check: turn indicator, score panel, disc, then the spoken message.
    backend.logEvents = true;
    play("1");
    play("1");
    // A screen reader is told of the move once it is made.
    EXPECT_EQ(backend.events,
              (Names{"S43 changed", "Panel2 changed", "S1 changed",
                     "Form2 says \"Rouge joue en colonne 1, rang 1. Rouge : 200 points. Au tour de : jaune.\"",
                     "S43 changed", "Panel3 changed", "S8 changed",
                     "Form2 says \"Jaune joue en colonne 1, rang 2. Jaune : 200 points. Au tour de : rouge.\""}));
}

TEST_F(BoardTest, FullColumnKeepsThePlayerInTurnThroughTheAlert)
{
    // Six moves fill the column and bring the turn back to red, who is then refused.
    play("111111");
    play("1");
    ASSERT_EQ(activeForm(), "Form4");
    play("1");  // the board takes the click and the alert comes back to the front
    EXPECT_EQ(visibleForms(), (FormNames{"Form4", "Form2"}));
    click(*Form4->Button1);
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    play("2");
    EXPECT_EQ(board()[5], "RR.....") << "red, still in turn, moved";
    EXPECT_EQ(turn(), 'Y');
}

TEST_F(BoardTest, TheBoardTakesMovesWhileADialogIsOpen)
{
    click(*Form2->Button2);
    ASSERT_EQ(activeForm(), "Form7");
    play("3");
    EXPECT_EQ(board()[5], "..R....");
    // The list runs from front to back: the click brought the board forward, and Form7 stays open
    // behind it.
    EXPECT_EQ(visibleForms(), (FormNames{"Form2", "Form7"}));
}

TEST_F(BoardTest, ATurnIndicatorOfAnotherColourIgnoresTheClick)
{
    // The click handler knows the player by this colour. With neither red nor yellow nothing is
    // placed, no score falls and no alert appears.
    Form2->S43->SetBrushColor(clBlue);
    play("1234567");
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
}
