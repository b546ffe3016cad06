// The alert's own thread and queue, with a player of the test's own: what
// each alert comes to, alerts beyond the limit dropped, alerts that cannot
// start soon let go, and an owner that goes while its thread waits on a
// server. SoundTest.cpp runs the same thread on the machine's real sound
// stack.
#include "Sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// Time that moves only when a player says so.
class FakeTime {
public:
    SteadyClock::time_point Now() const { return SteadyClock::time_point(SteadyClock::duration(ticks_.load())); }
    void Advance(std::chrono::milliseconds by)
    {
        ticks_ += std::chrono::duration_cast<SteadyClock::duration>(by).count();
    }

private:
    std::atomic<SteadyClock::rep> ticks_{0};
};

// The outcomes the sound's thread reports, in order.
class Outcomes {
public:
    void Add(AlertOutcome outcome)
    {
        const std::lock_guard lock(mutex_);
        list_.push_back(outcome);
        added_.notify_all();
    }
    // The first `count` outcomes; fewer if they do not come within a bound
    // far beyond anything the thread needs.
    std::vector<AlertOutcome> Await(std::size_t count)
    {
        std::unique_lock lock(mutex_);
        added_.wait_for(lock, 10s, [&] { return list_.size() >= count; });
        return list_;
    }

private:
    std::mutex mutex_;
    std::condition_variable added_;
    std::vector<AlertOutcome> list_;
};

// A sound server that keeps the player waiting until the test lets it go.
class Gate {
public:
    void Pass()
    {
        std::unique_lock lock(mutex_);
        entered_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_; });
    }
    bool AwaitEntered()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [&] { return entered_; });
    }
    void Open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool open_ = false;
};

std::string Name(AlertOutcome outcome)
{
    switch (outcome) {
    case AlertOutcome::Played:
        return "played";
    case AlertOutcome::Silent:
        return "silent";
    case AlertOutcome::Late:
        return "late";
    }
    return "?";
}

std::string Names(const std::vector<AlertOutcome>& outcomes)
{
    std::string text;
    for (const AlertOutcome outcome : outcomes)
        text += (text.empty() ? "" : " ") + Name(outcome);
    return text;
}

// A sound device that answers at once, after `takes` of fake time.
struct Device {
    bool opens = true;
    bool plays = true;
    std::chrono::milliseconds openTakes{0};
    std::chrono::milliseconds playTakes{0};
};

TEST(AlertQueue, EachAlertIsPlayedSilentOrLetGo)
{
    const struct {
        const char* what;
        Device device;
        const char* outcome;
    } rows[] = {
        {"a device that plays", {}, "played"},
        {"no sound device: the X bell instead", {.opens = false}, "silent"},
        {"a device that refuses the sound", {.plays = false}, "silent"},
        {"a server that opens just in time", {.openTakes = AlertSound::StartWithin}, "played"},
        {"a server too slow to open", {.openTakes = AlertSound::StartWithin + 1ms}, "late"},
        {"a server too slow to refuse: no late X bell", {.plays = false, .playTakes = 600ms}, "late"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto time = std::make_shared<FakeTime>();
        Outcomes outcomes;
        const Device device = row.device;
        AlertSound sound([&](AlertOutcome outcome) { outcomes.Add(outcome); },
                         {.open =
                              [=] {
                                  time->Advance(device.openTakes);
                                  return device.opens;
                              },
                          .play =
                              [=] {
                                  time->Advance(device.playTakes);
                                  return device.plays;
                              }},
                         [time] { return time->Now(); });
        EXPECT_TRUE(sound.Play());
        EXPECT_EQ(Names(outcomes.Await(1)), row.outcome);
    }
}

// A device that was missing is looked for again at the next alert; one
// that opened is not opened again.
TEST(AlertQueue, TheDeviceIsOpenedOnceFound)
{
    Outcomes outcomes;
    std::atomic<int> opens = 0;
    AlertSound sound([&](AlertOutcome outcome) { outcomes.Add(outcome); },
                     {.open = [&] { return ++opens >= 2; }, .play = [] { return true; }});
    for (int i = 0; i < 3; ++i) {
        sound.Play();
        outcomes.Await(i + 1);
    }
    EXPECT_EQ(Names(outcomes.Await(3)), "silent played played");
    EXPECT_EQ(opens, 2);
}

// The system has no thread to give at the first alert: that alert is
// silent at once, inside Play, and the next one starts the thread and plays.
TEST(AlertQueue, AnAlertWhoseThreadCannotStartIsSilent)
{
    Outcomes outcomes;
    int starts = 0;
    AlertSound sound(
        [&](AlertOutcome outcome) { outcomes.Add(outcome); },
        {.open = [] { return true; },
         .play = [] { return true; },
         .start =
             [&](std::function<void()> run) {
                 if (++starts == 1)
                     throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                 return std::thread(std::move(run));
             }});
    EXPECT_TRUE(sound.Play());
    EXPECT_EQ(Names(outcomes.Await(0)), "silent") << "told before Play returned";
    EXPECT_TRUE(sound.Play());
    EXPECT_EQ(Names(outcomes.Await(2)), "silent played");
    EXPECT_EQ(starts, 2);
}

// While a server keeps the thread waiting, every alert returns at once:
// WaitingLimit of them wait, the rest are dropped. When the server answers
// late, those that waited are let go unplayed, and later alerts play.
TEST(AlertQueue, AStoppedServerHoldsOnlyTheSoundsThread)
{
    auto time = std::make_shared<FakeTime>();
    auto gate = std::make_shared<Gate>();
    Outcomes outcomes;
    AlertSound sound([&](AlertOutcome outcome) { outcomes.Add(outcome); },
                     {.open =
                          [gate] {
                              gate->Pass();
                              return true;
                          },
                      .play = [] { return true; }},
                     [time] { return time->Now(); });
    ASSERT_TRUE(sound.Play());
    ASSERT_TRUE(gate->AwaitEntered());
    for (std::size_t i = 0; i < AlertSound::WaitingLimit; ++i)
        EXPECT_TRUE(sound.Play()) << "alert " << i + 2 << " waits";
    EXPECT_FALSE(sound.Play()) << "one alert too many is dropped";
    EXPECT_EQ(outcomes.Await(0).size(), 0u);

    time->Advance(AlertSound::StartWithin + 1ms);
    gate->Open();
    EXPECT_EQ(Names(outcomes.Await(3)), "late late late");
    EXPECT_TRUE(sound.Play());
    EXPECT_EQ(Names(outcomes.Await(4)), "late late late played");
}

// The owner goes (the program quits) while the thread waits on a server
// that never answers: the destructor returns at once, and the thread, let
// go later, reports nothing more and ends.
TEST(AlertQueue, QuittingNeverWaitsOnTheServer)
{
    auto gate = std::make_shared<Gate>();
    auto outcomes = std::make_shared<Outcomes>();
    // Set when the thread has let go of everything it held: it has ended.
    struct Goodbye {
        std::promise<void> said;
        ~Goodbye() { said.set_value(); }
    };
    auto goodbye = std::make_shared<Goodbye>();
    std::future<void> ended = goodbye->said.get_future();
    {
        AlertPlayer player{.open =
                               [gate, goodbye] {
                                   gate->Pass();
                                   return true;
                               },
                           .play = [] { return true; }};
        goodbye.reset();
        AlertSound sound([outcomes](AlertOutcome outcome) { outcomes->Add(outcome); }, std::move(player));
        ASSERT_TRUE(sound.Play());
        ASSERT_TRUE(gate->AwaitEntered());
        sound.Play();
    }
    gate->Open();
    ASSERT_EQ(ended.wait_for(10s), std::future_status::ready) << "the sound's thread never ended";
    EXPECT_EQ(outcomes->Await(0).size(), 0u);
}

}  // namespace
