// The whole program under random events: see SoakRun.h. The length of the
// run and its seed come from QUARVEL_SOAK_EVENTS and QUARVEL_SOAK_SEED; a
// run without a seed takes a fresh one and prints it, so that a failure can
// be replayed exactly.
#include "SoakRun.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace {

std::uint64_t FromEnvironment(const char* name, std::uint64_t otherwise)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 0) : otherwise;
}

std::uint64_t FreshSeed()
{
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

}  // namespace

TEST(Soak, RandomEventsKeepEveryInvariant)
{
    const std::uint64_t seed = FromEnvironment("QUARVEL_SOAK_SEED", FreshSeed());
    const long events = static_cast<long>(FromEnvironment("QUARVEL_SOAK_EVENTS", 20000));
    std::printf("QUARVEL_SOAK_SEED=%llu QUARVEL_SOAK_EVENTS=%ld\n", static_cast<unsigned long long>(seed), events);
    SoakRun run(seed);

    const std::string fault = run.Run(events);

    std::printf("%s\n", run.Summary().c_str());
    ASSERT_EQ(fault, "") << "replay with QUARVEL_SOAK_SEED=" << seed << " QUARVEL_SOAK_EVENTS=" << run.Stats().events;
    // A run that never leaves the splash window or never ends a game has
    // tested little: the events must reach the board and its results.
    if (events >= 20000) {
        EXPECT_GT(run.Stats().boardShown, 0);
        EXPECT_GT(run.Stats().moves, events / 10);
        EXPECT_GT(run.Stats().wins, 0);
        EXPECT_GT(run.Stats().alerts, 0);
    }
}
