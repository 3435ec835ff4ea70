// The game's clock: advancing stops at the ends of its range.
#include "engine/core/Clock.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using engine::Clock;

// A clock set near either end of the range (a recording or a test may set any value) stops at
// the end instead of wrapping round to a time on the other side of 1970.
TEST(Clock, AdvancingStopsAtTheEndsOfTheRange) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t set;
        std::int64_t by;
        std::int64_t expected;
    } cases[] = {
        {Clock::kLatest, 1, Clock::kLatest + 1},
        {kMax, 1, kMax},
        {kMax - 1, 5, kMax},
        {kMin, -1, kMin},
        {-5, kMin, kMin},
        {kMax, kMin, -1},
    };
    for (const auto& c : cases) {
        Clock::set(c.set);
        Clock::advance(c.by);
        EXPECT_EQ(Clock::now(), c.expected) << c.set << " + " << c.by;
    }
    Clock::useSystem();
}

} // namespace
