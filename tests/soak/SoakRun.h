// The whole program driven by random events in virtual time: clicks on every
// button of every visible window, keys, close requests, the user's own
// activations, timer ticks and jumps of the time of day. After every event,
// and before every timer tick within one, the invariants are checked. A run
// is fixed by its seed: the same seed gives the same events.
#pragma once

#include "Invariants.h"
#include "ProgramHarness.h"

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <string>

enum class SoakEventKind {
    Column,        // a click on a column button of the board
    Button,        // a click on any button of any visible window
    Key,           // a key on the active window, or now and then another
    CloseRequest,  // the window manager asks a visible window to close
    Activate,      // the user switches to a visible window
    ClickWindow,   // a click on a window outside its buttons
    StrayClick,    // a click on any control of any window, hidden or not
    Advance,       // virtual time runs on by a random length
    NextTick,      // virtual time runs on to the next due tick
    TimeJump,      // the time of day jumps, often to just before midnight
    Count
};

struct SoakEvent {
    SoakEventKind kind = SoakEventKind::Advance;
    TForm* form = nullptr;
    TControl* control = nullptr;
    TKey key{};
    std::int64_t amount = 0;
};

struct SoakStats {
    long events = 0;
    std::array<long, static_cast<int>(SoakEventKind::Count)> byKind{};
    long ticks = 0;
    long moves = 0;
    long resets = 0;
    long alerts = 0;
    long wins = 0;
    long draws = 0;
    long terminations = 0;
    long boardShown = 0;
    std::int64_t virtualMs = 0;
};

class SoakRun {
public:
    explicit SoakRun(std::uint64_t seed);
    ~SoakRun();
    SoakRun(const SoakRun&) = delete;
    SoakRun& operator=(const SoakRun&) = delete;

    // Runs up to `events` events and stops at the first fault. Returns ""
    // when none was found, otherwise the fault, the event that led to it
    // and the events before.
    std::string Run(long events);
    const SoakStats& Stats() const { return stats_; }
    // One line per figure of the statistics.
    std::string Summary() const;

private:
    void Build();
    void Hook();
    void HookClockRestarts();
    void AfterTick(const TTimer* timer);
    SoakEvent Pick();
    int PickColumn();
    SoakEvent PickButton();
    SoakEvent PickKey();
    SoakEvent PickAdvance();
    SoakEvent PickTimeJump();
    bool Quits(const SoakEvent& event) const;
    void Apply(const SoakEvent& event);
    void Check(const char* moment);
    void CheckTermination(const SoakEvent& event, bool splashWasVisible);
    void Fail(std::string fault, const char* moment);
    std::uint64_t Below(std::uint64_t n) { return rng_() % n; }
    TForm* RandomVisibleForm();

    std::mt19937_64 rng_;
    std::unique_ptr<ProgramHarness> program_;
    SoakStats stats_;
    BoardState last_;
    std::unique_ptr<TimedInvariants> timed_;
    bool visible_[8] = {};
    bool ouiClicked_ = false;
    std::string fault_;
    // The latest events, newest last, for the report of a fault.
    std::array<std::string, 12> recent_;
    long current_ = 0;
};

// What an event does, in words: "click Form2.B3", "key Alt+O on Form3".
std::string Describe(const SoakEvent& event);
