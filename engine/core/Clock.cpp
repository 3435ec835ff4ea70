// The game's wall clock: the system's, or the one a test or scripted run has set.
#include "engine/core/Clock.h"

#include <limits>
#include <optional>
#include <time.h>
#if defined(__ANDROID__) && !defined(__LP64__)
#include <time64.h>
#endif

namespace engine {

namespace {
std::optional<std::int64_t>& frozen() {
    static std::optional<std::int64_t> value;
    return value;
}
} // namespace

std::int64_t Clock::now() {
    if (frozen()) {
        return *frozen();
    }
    // Read here rather than through the C++ library, which a 32-bit system may have built with a
    // 32-bit time_t; ours is 64 bits wherever the C library offers it.
    timespec since{};
    clock_gettime(CLOCK_REALTIME, &since);
    return static_cast<std::int64_t>(since.tv_sec);
}

std::tm Clock::localTime(std::int64_t secondsSince1970) {
    std::tm local{};
#if defined(__ANDROID__) && !defined(__LP64__)
    // 32-bit Android keeps a 32-bit time_t; its time64 functions take the whole range.
    const time64_t when = secondsSince1970;
    localtime64_r(&when, &local);
#else
    static_assert(sizeof(std::time_t) >= sizeof(std::int64_t),
                  "a 32-bit time_t ends in 2038: build with _TIME_BITS=64");
    const std::time_t when = static_cast<std::time_t>(secondsSince1970);
    localtime_r(&when, &local);
#endif
    return local;
}

void Clock::set(std::int64_t secondsSince1970) {
    frozen() = secondsSince1970;
}

void Clock::advance(std::int64_t seconds) {
    if (frozen()) {
        std::int64_t moved = 0;
        if (__builtin_add_overflow(*frozen(), seconds, &moved)) {
            moved = seconds > 0 ? std::numeric_limits<std::int64_t>::max()
                                : std::numeric_limits<std::int64_t>::min();
        }
        *frozen() = moved;
    }
}

void Clock::useSystem() {
    frozen().reset();
}

bool Clock::isSet() {
    return frozen().has_value();
}

} // namespace engine
