// Scripts of play with long idle stretches, and what a player is shown while
// they run, each thing with its millisecond: the idle program must show the
// same at the same moments as with every tick run, on the test scheduler
// (IdleTest.cpp) and on the Qt timer host (tests/qt/QtTimerTest.cpp).
#pragma once

#include "GameTest.h"

#include <functional>
#include <string>
#include <vector>

namespace idle {

// Every tick of every timer runs, as though none could be let pass.
inline void RunEveryTick(TApplication& app)
{
    for (const auto& form : app.Forms())
        for (const auto& timer : form->Timers())
            timer->Quiet = nullptr;
}

inline std::string Shows(const TControl& control)
{
    switch (control.Kind()) {
    case TControlKind::Label: {
        const auto& label = static_cast<const TLabel&>(control);
        return label.Caption() + " " + std::to_string(label.Font().Color);
    }
    case TControlKind::Shape:
        return std::to_string(static_cast<const TShape&>(control).BrushColor());
    case TControlKind::Gauge:
        return std::to_string(static_cast<const TGauge&>(control).Progress());
    case TControlKind::Panel:
        return static_cast<const TPanel&>(control).Caption();
    default:
        return "";
    }
}

// 9:59:58.650: the clock's seconds fall between the caption's ticks.
constexpr TTime Start = ((9 * 60 + 59) * 60 + 58) * TTime{1000} + 650;

using Script = std::function<void(ProgramHarness&)>;

// What a player is shown while the script runs, each with its virtual
// millisecond: windows shown, hidden, brought to the front and activated,
// captions, beeps, and every control of a visible window that changed, with
// what it shows. On `time` when given, else on the test scheduler.
inline std::vector<std::string> Seen(const Script& script, bool everyTick, ManualTime* time = nullptr)
{
    ProgramHarness h(ProgramHarness::Options{.timeOfDay = Start, .time = time});
    if (everyTick)
        RunEveryTick(h.app());
    h.backend.logEvents = true;
    h.backend.clock = [&h] { return h.time().Ticks(); };
    h.backend.onRepaint = [&h](const TControl& control) {
        if (control.Form().Visible())
            h.backend.Log(control.Form().Name() + "." + control.Name() + " " + Shows(control));
    };
    script(h);
    std::vector<std::string> seen;
    for (const std::string& event : h.backend.events)
        if (!event.ends_with(" changed"))  // the same, without the window and what it shows
            seen.push_back(event);
    seen.push_back("caption: " + Form2->Caption());
    return seen;
}

constexpr std::int64_t TenMinutes = 10 * 60'000;

// Moves a few milliseconds apart, none on a tick.
inline void PlaySlowly(ProgramHarness& h, std::string_view columns)
{
    for (const char column : columns) {
        h.play(std::string(1, column));
        h.advance(23);
    }
}

struct ScriptRow {
    const char* name;
    Script script;
};

inline std::vector<ScriptRow> Scripts()
{
    return {ScriptRow{"SplashIdleThenJouer",
                      [](ProgramHarness& h) {
                          h.advance(TenMinutes + 7);
                          h.press(*Form1, "J");
                          h.advance(3000);
                      }},
            ScriptRow{"BoardIdleThenAWinAndRejouer",
                      [](ProgramHarness& h) {
                          h.startGame();
                          h.advance(TenMinutes + 37);
                          PlaySlowly(h, RedWinsGame);
                          h.advance(500);
                          h.click(*Form5->Button1);
                          h.advance(2000);
                      }},
            ScriptRow{"BoardIdleThenADraw",
                      [](ProgramHarness& h) {
                          h.startGame();
                          h.advance(TenMinutes + 11);
                          PlaySlowly(h, DrawGame);
                          h.advance(2000);
                      }},
            ScriptRow{"DialogsRestartTheClock",
                      [](ProgramHarness& h) {
                          h.startGame();
                          h.advance(TenMinutes + 433);
                          h.click(*Form2->Button2);
                          h.advance(1234);
                          h.click(*Form7->Button1);
                          h.advance(5321);
                          h.play("4444444");
                          h.advance(777);
                          h.click(*Form4->Button1);
                          h.advance(3000);
                      }},
            ScriptRow{"TimeOfDaySetDuringTheQuiet", [](ProgramHarness& h) {
                          h.startGame();
                          h.advance(TenMinutes + 20);
                          h.setTime("15:30:00.420");
                          h.advance(3000);
                          h.setTime("15:29:59.990");
                          h.advance(3000);
                      }}};
}

inline void PrintTo(const ScriptRow& row, std::ostream* out)
{
    *out << row.name;
}

inline std::string NameOf(const ::testing::TestParamInfo<ScriptRow>& info)
{
    return info.param.name;
}

}  // namespace idle
