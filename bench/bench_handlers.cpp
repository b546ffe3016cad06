// The cost of the board's handlers without any drawing: one tick of each
// timer and one move, on the whole program built headless (the recording
// backend only counts what would be drawn again).
#include "ProgramHarness.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit5.h"
#include "Unit6.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

// Fills the board without ever lining up four, red first.
constexpr std::string_view DrawGame = "311111122222233333444444755555566666677777";
constexpr TColumn Columns[7] = {1, 2, 3, 4, 5, 6, 7};

// The program with the board in front, as after "&Jouer", and `moves`
// columns of DrawGame played and mirrored into the matrix.
void StartBoard(ProgramHarness& program, std::size_t moves)
{
    if (!program.startGame())
        throw std::runtime_error("the board never came up");
    program.play(DrawGame.substr(0, moves));
    program.advance(100);
    if (!program.errors().empty() || Form5->Visible() || Form6->Visible())
        throw std::runtime_error("the position is not a game in progress");
}

// The matrix mirror: 42 colour reads, 42 captions written (unchanged, so
// nothing is drawn again).
void BM_Timer1Tick(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        Form2->Timer1Timer(Form2->Timer1);
}
BENCHMARK(BM_Timer1Tick)->Arg(0)->Arg(35);

// The clock step and the judge: the draw check and all 69 windows of four.
void BM_Timer2Tick(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        Form2->Timer2Timer(Form2->Timer2);
    if (Form5->Visible() || Form6->Visible())
        state.SkipWithError("the judge found a result");
}
BENCHMARK(BM_Timer2Tick)->Arg(0)->Arg(35);

// The title marquee: the caption turned by one character and set again.
void BM_Timer3Tick(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, 0);
    for (auto _ : state)
        Form2->Timer3Timer(Form2->Timer3);
}
BENCHMARK(BM_Timer3Tick);

// The splash window's title flash, which goes on while it is hidden.
void BM_SplashTimer1Tick(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, 0);
    for (auto _ : state)
        Form1->Timer1Timer(Form1->Timer1);
}
BENCHMARK(BM_SplashTimer1Tick);

// One move by the column's handler; after 42 moves the board is full and
// is reset, once per 42 iterations.
void BM_MoveHandler(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        Form2->DropDisc(Columns[DrawGame[next] - '1']);
        if (++next == DrawGame.size()) {
            Form2->ResetBoard();
            next = 0;
        }
    }
}
BENCHMARK(BM_MoveHandler);

// The same move as a click through the application: dispatch, focus and
// stacking included.
void BM_MoveClick(benchmark::State& state)
{
    ProgramHarness program;
    StartBoard(program, 0);
    std::size_t next = 0;
    for (auto _ : state) {
        program.click(*Form2->B[DrawGame[next] - '0']);
        if (++next == DrawGame.size()) {
            Form2->ResetBoard();
            next = 0;
        }
    }
}
BENCHMARK(BM_MoveClick);

}  // namespace

BENCHMARK_MAIN();
