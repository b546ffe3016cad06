// Game after game through the harness, as two players would play them:
// a win, "&Rejouer", a draw, "&Rejouer".
#include "GameTest.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {
// Plays a win and then a draw in one program, checking discs, turn, scores, clock and windows
// after each move. What carries over matters as much as each game: the board and the scores are
// reset, but the turn is not, so yellow opens the second game. Swapped therefore exchanges the
// colours of the stock draw position before it is compared.
Rows Swapped(Rows rows)
{
    // Works on its own copy, and tests both letters in one expression, so that a disc just changed
    // to Y is not changed back to R.
    for (std::string& row : rows)
        for (char& c : row)
            c = c == 'R' ? 'Y' : c == 'Y' ? 'R' : c;
    return rows;
}

// Counts the occupied cells of both colours; a dot is an empty one.
int Discs(const Rows& rows)
{
    int n = 0;
    for (const std::string& row : rows)
        n += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
    return n;
}
}  // namespace

TEST_F(GameTest, AWinRejouerADrawRejouer)
{
    setTime("09:00:00.000");
    ASSERT_TRUE(startGame());
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(turn(), 'R');
    EXPECT_EQ(clock(), "00:00:00");
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});

    // The first game: red wins in column 1, one move a second.
    const struct {
        char column;
        const char* bottomRows;  // rows 3 to 6 from the top, joined
        // The player to move after this disc; the scores below it are likewise those after the
        // move.
        char turn;
        const char* red;
        const char* yellow;
    } moves[] = {
        {'1', ".....................R......", 'Y', "200", "210"},
        {'2', ".....................RY.....", 'R', "200", "200"},
        {'1', "..............R......RY.....", 'Y', "190", "200"},
        {'2', "..............RY.....RY.....", 'R', "190", "190"},
        {'1', ".......R......RY.....RY.....", 'Y', "180", "190"},
        {'2', ".......RY.....RY.....RY.....", 'R', "180", "180"},
        {'1', "R......RY.....RY.....RY.....", 'Y', "170", "180"},
    };
    for (std::size_t k = 0; k < std::size(moves); ++k) {
        SCOPED_TRACE("move " + std::to_string(k + 1));
        advance(1000);
        EXPECT_EQ(clock(), "00:00:0" + std::to_string(k + 1));
        play(std::string(1, moves[k].column));
        const Rows b = board();
        // Neither column holds more than four discs in this game, so the two top rows stay empty.
        EXPECT_EQ(b[0] + b[1], "..............");
        EXPECT_EQ(b[2] + b[3] + b[4] + b[5], moves[k].bottomRows);
        EXPECT_EQ(turn(), moves[k].turn);
        EXPECT_EQ(redScore(), moves[k].red);
        EXPECT_EQ(yellowScore(), moves[k].yellow);
        EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    }
    // The win is not announced by the move itself but by the judge, which needs the timers to run
    // first.
    advance(100);
    EXPECT_EQ(visibleForms(), (FormNames{"Form5", "Form2"}));
    EXPECT_EQ(Form5->S->BrushColor(), clRed);
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_EQ(clock(), "00:00:07");
    advance(2500);
    EXPECT_EQ(clock(), "00:00:07") << "frozen while the winner window is up";

    press(*Form5, "Enter");  // "&Rejouer"
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    // The clock's caption changes only on a tick of Timer2, so one period of 50 ms must pass
    // before it shows the new start.
    advance(50);
    EXPECT_EQ(clock(), "00:00:00");
    EXPECT_EQ(turn(), 'Y') << "yellow was in turn, yellow begins";

    // The second game fills the board with no four: a draw.
    const Rows full = Swapped(DrawBoard);
    const std::string game = DrawGame;
    for (std::size_t k = 0; k < game.size(); ++k) {
        SCOPED_TRACE("move " + std::to_string(k + 1));
        advance(200);
        ASSERT_EQ(visibleForms(), FormNames{"Form2"});
        play(game.substr(k, 1));
        // Yellow makes the moves with an even k: k = 0 gives 1 and 0 moves, k = 1 gives 1 and 1, k
        // = 2 gives 2 and 1.
        const int yellowMoves = static_cast<int>(k / 2 + 1);
        const int redMoves = static_cast<int>((k + 1) / 2);
        EXPECT_EQ(Discs(board()), static_cast<int>(k + 1));
        EXPECT_EQ(yellowScore(), std::to_string(210 - 10 * yellowMoves));
        EXPECT_EQ(redScore(), std::to_string(210 - 10 * redMoves));
        EXPECT_EQ(turn(), k % 2 == 0 ? 'R' : 'Y');
    }
    EXPECT_EQ(board(), full);
    // Each disc costs 10 points, and 21 discs a side use up the 210.
    EXPECT_EQ(redScore(), "0");
    EXPECT_EQ(yellowScore(), "0");
    EXPECT_EQ(clock(), "00:00:09") << "from 09:00:10 (\"&Rejouer\" at 09:00:10.600) to 09:00:19.050";

    advance(100);
    EXPECT_EQ(visibleForms(), (FormNames{"Form6", "Form2"}));
    EXPECT_FALSE(Form5->Visible());
    EXPECT_EQ(board(), EmptyBoard);
    EXPECT_EQ(redScore(), "210");
    EXPECT_EQ(yellowScore(), "210");
    EXPECT_TRUE(Form2->Timer2->Enabled());
    advance(1000);
    // The restart fell within 09:00:19 and is cut to that second; at 09:00:20.150 one full second
    // has passed.
    EXPECT_EQ(clock(), "00:00:01") << "the draw window restarted the clock, which runs on";

    click(*Form6->Button1);  // "&Rejouer"
    EXPECT_EQ(visibleForms(), FormNames{"Form2"});
    EXPECT_EQ(activeForm(), "Form2");
    advance(2000);
    EXPECT_EQ(clock(), "00:00:02");
    EXPECT_EQ(visibleForms(), FormNames{"Form2"}) << "the mirror caught up: no second draw";
    play("4");
    // Forty-two moves are an even number, so yellow is in turn again and opens this game too.
    EXPECT_EQ(board()[5], "...Y...");
    EXPECT_EQ(beeps(), 0);
    EXPECT_TRUE(errors().empty());
}
