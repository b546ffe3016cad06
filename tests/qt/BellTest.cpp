// The beep of the Qt backend: the alert sound on a thread of its own, and
// the X bell rung back on the user-interface thread where no sound played.
#include "Bell.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Runs the user-interface thread's events until `done`, within a bound far
// beyond what the sound's thread needs.
bool ProcessEventsUntil(const std::function<bool()>& done)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(Bell, TheXBellRingsOnTheUserInterfaceThreadWhereNoSoundPlayed)
{
    std::promise<void> entered, release;
    const std::shared_future<void> released = release.get_future().share();
    std::atomic<int> plays = 0;
    std::vector<QThread*> rungOn;
    // The first alert plays; the second, held up until the test lets it go,
    // finds no sound. Never late: the sound's clock stands still.
    qtforms::Bell bell(
        {.open = [] { return true; },
         .play =
             [&] {
                 if (++plays == 1)
                     return true;
                 entered.set_value();
                 released.wait();
                 return false;
             }},
        [&] { rungOn.push_back(QThread::currentThread()); }, [] { return std::chrono::steady_clock::time_point{}; });
    bell.Ring();
    bell.Ring();
    ASSERT_EQ(entered.get_future().wait_for(10s), std::future_status::ready);
    // What the first alert posted back, if anything, is here by now.
    QCoreApplication::processEvents();
    EXPECT_TRUE(rungOn.empty()) << "a sound played: no X bell";

    release.set_value();
    ASSERT_TRUE(ProcessEventsUntil([&] { return !rungOn.empty(); }));
    EXPECT_EQ(rungOn.size(), 1u);
    EXPECT_EQ(rungOn.front(), QCoreApplication::instance()->thread());
}

// The system has no thread to give the sound: Ring returns as usual, so
// the handler that beeps goes on, and the X bell rings once that handler
// has returned to the loop.
TEST(Bell, WithoutASoundThreadTheXBellRingsAndRingReturns)
{
    std::vector<QThread*> rungOn;
    qtforms::Bell bell({.open = [] { return true; },
                        .play = [] { return true; },
                        .start = [](std::function<void()>) -> std::thread {
                            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
                        }},
                       [&] { rungOn.push_back(QThread::currentThread()); });
    ASSERT_NO_THROW(bell.Ring());
    EXPECT_TRUE(rungOn.empty()) << "rung from inside the handler";
    ASSERT_TRUE(ProcessEventsUntil([&] { return !rungOn.empty(); }));
    EXPECT_EQ(rungOn.size(), 1u);
    EXPECT_EQ(rungOn.front(), QCoreApplication::instance()->thread());
}

}  // namespace
