#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

/// The wall clock the game reads: whole seconds since 1970 (UTC).
/// Tests (and the desktop player's scripted runs) set it; otherwise it follows the system clock.
class Clock {
public:
    /// The last second a clock may be set to: the end of the year 9999. Later times are no
    /// calendar's, and the game's sums of times and delays stay far inside 64 bits.
    static constexpr std::int64_t kLatest = 253402300799;
    /// Seconds since 1970. The system clock, or the time a test set (plus what it advanced).
    static std::int64_t now();
    /// Freezes the clock at `secondsSince1970` until `advance`, another `set` or `useSystem`.
    static void set(std::int64_t secondsSince1970);
    /// Moves a set clock on by `seconds` (may be negative: a clock set back), stopping at the
    /// ends of the 64-bit range rather than wrapping round. No effect on the system clock.
    static void advance(std::int64_t seconds);
    /// Back to the system clock.
    static void useSystem();
    /// True while a set time is in force.
    static bool isSet();
    /// `secondsSince1970` as the device's local calendar time, past 2038 on 32-bit processors too.
    static std::tm localTime(std::int64_t secondsSince1970);
};

} // namespace engine
