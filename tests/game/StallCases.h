// The game clock restarted while a tick of Timer2 is late: the program was
// busy when the tick fell due, and "&Rejouer" is handled before it. The
// clock must never read backwards, on the test scheduler (ClockTest.cpp)
// and on the Qt timer host (tests/qt/QtTimerTest.cpp) alike.
#pragma once

#include "GameTest.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace stall {

struct Row {
    const char* name;
    // Brings the game to the moment the program becomes busy.
    std::function<void(ProgramHarness&)> before;
    std::int64_t stall;
    // Every caption tps takes from the restart on, with its millisecond
    // counted from the restart.
    std::vector<std::string> shown;
};

// Runs the row: `before`, the stall, "&Rejouer", then two seconds of time.
// On `time` when given, else on the test scheduler.
inline std::vector<std::string> Shown(const Row& row, ManualTime* time = nullptr)
{
    ProgramHarness h(ProgramHarness::Options{.time = time});
    row.before(h);
    std::vector<std::string> shown;
    std::int64_t restart = 0;
    h.backend.onRepaint = [&](const TControl& control) {
        if (&control == Form2->tps)
            shown.push_back(std::to_string(h.time().Ticks() - restart) + " " + Form2->tps->Caption());
    };
    h.time().Stall(row.stall);
    restart = h.elapsed();
    h.click(*Form2->Button3);
    h.advance(2100);
    return shown;
}

// The board up, and "&Rejouer" at 10 s of virtual time, at `timeOfDay`.
inline void RestartAt(ProgramHarness& h, const char* timeOfDay)
{
    h.startGame();
    h.advanceTo(10'000);
    h.setTime(timeOfDay);
    h.click(*Form2->Button3);
}

inline std::vector<Row> Rows()
{
    return {
        // Restarted at 10:00:06.300: the clock counts from 10:00:06.000, and
        // the late tick was due at 10:00:05.050.
        {"AStallOfASecond",
         [](ProgramHarness& h) {
             RestartAt(h, "10:00:00.000");
             h.advance(5000);
         },
         1300,
         {"0 00:00:00", "700 00:00:01", "1700 00:00:02"}},
        // Four minutes of play, two hours of sleep that only the time of day
        // saw, then a second: restarted at 14:00:01.010, 30 ms after the late
        // tick fell due, 10 ms into the second the clock counts from.
        {"AResumeFromSleepThenAShortStall",
         [](ProgramHarness& h) {
             RestartAt(h, "12:00:00.000");
             h.advanceTo(262'000);
             h.setTime("14:00:00.980");
             h.advance(990);
         },
         40,
         {"0 00:00:00", "1020 00:00:01", "2020 00:00:02"}},
    };
}

inline void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

inline std::string NameOf(const ::testing::TestParamInfo<Row>& info)
{
    return info.param.name;
}

}  // namespace stall
