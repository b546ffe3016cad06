// The program's twin for the benchmarks: the same start-up, with every tick
// of every timer run (EveryTick.h).
#include "EveryTick.h"
#include "Start.h"
#include "TimerEngine.h"

#include <optional>

int main(int argc, char** argv)
{
    std::optional<EveryTick> everyTick;
    return StartOnDesktop(argc, argv,
                          [&everyTick](TimerEngine& engine) -> IScheduler& { return everyTick.emplace(engine); });
}
