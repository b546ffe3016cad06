// The cost of one tick of the board's matrix mirror (Timer1) and of its
// clock and judge (Timer2), handler work only: the recording backend draws
// nothing. Run by hand: build/.../bench_ticks
#include "ProgramHarness.h"
#include "Unit2.h"
#include "Unit5.h"
#include "Unit6.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {
// A game in progress with no four on the board, the matrix up to date.
void MidGame(ProgramHarness& h)
{
    if (!h.startGame())
        throw std::runtime_error("the board never came up");
    h.play("31111112222223333344");  // part of a board that holds no four
    h.advance(100);
    if (Form5->Visible() || Form6->Visible())
        throw std::runtime_error("the game is over");
}

void Timer1Tick(benchmark::State& state)
{
    ProgramHarness h;
    MidGame(h);
    for (auto _ : state) {
        Form2->Timer1Timer(Form2->Timer1);
        benchmark::DoNotOptimize(BoardMatrix);
    }
}
BENCHMARK(Timer1Tick);

void Timer2Tick(benchmark::State& state)
{
    ProgramHarness h;
    MidGame(h);
    for (auto _ : state) {
        Form2->Timer2Timer(Form2->Timer2);
        benchmark::DoNotOptimize(BoardFull);
    }
    if (!Form2->Timer2->Enabled())
        state.SkipWithError("the judge found a four");
}
BENCHMARK(Timer2Tick);

// Both timers as the scheduler delivers them, through the dispatch
// boundary: one 100 ms period holds one Timer1 and two Timer2 ticks.
void TimersPer100ms(benchmark::State& state)
{
    ProgramHarness h;
    MidGame(h);
    for (auto _ : state)
        h.advance(100);
}
BENCHMARK(TimersPer100ms);
}  // namespace

BENCHMARK_MAIN();
