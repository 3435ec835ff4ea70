#include "engine/core/Clock.h"

#include <chrono>
#include <limits>
#include <optional>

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
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(since).count();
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
