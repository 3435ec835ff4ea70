// Fixed-step frame pacing: how many steps are due by now, with a stall caught up by a bounded count.
#include "engine/core/FramePacer.h"

#include <cmath>

namespace engine {

namespace {

// A step falling due within a thousandth of a step (17 us at 60 Hz) after `now` is due now: a 30 Hz
// display's refresh lands exactly on every other step, and rounding (the interval is a float, the
// clock a double) must not push that step to the next refresh.
constexpr double kSlack = 1e-3;

} // namespace

FramePacer::FramePacer(double interval, int maxCatchUp)
    : interval_(interval > 0.0 ? interval : 1.0 / 60.0), maxCatchUp_(maxCatchUp > 0 ? maxCatchUp : 1) {}

void FramePacer::start(double now) {
    base_ = now;
    taken_ = 0;
}

void FramePacer::setInterval(double interval) {
    if (interval <= 0.0 || interval == interval_) {
        return;
    }
    // The next step keeps its due time; the ones after it follow the new interval.
    base_ += static_cast<double>(taken_) * interval_;
    taken_ = 0;
    interval_ = interval;
}

int FramePacer::stepsDue(double now) {
    const double elapsed = now - base_;
    if (elapsed < -kSlack) {
        return 0;
    }
    // Steps due so far: the one at base_, then one every interval.
    const auto due = static_cast<std::uint64_t>(std::floor(elapsed / interval_ + kSlack)) + 1;
    if (due <= taken_) {
        return 0;
    }
    const std::uint64_t behind = due - taken_;
    if (behind <= static_cast<std::uint64_t>(maxCatchUp_)) {
        taken_ = due;
        return static_cast<int>(behind);
    }
    // Too far behind: run maxCatchUp steps now and count the next one from here.
    dropped_ += behind - static_cast<std::uint64_t>(maxCatchUp_);
    base_ = now + interval_;
    taken_ = 0;
    return maxCatchUp_;
}

double FramePacer::secondsUntilNext(double now) const {
    const double next = base_ + static_cast<double>(taken_) * interval_;
    return next > now ? next - now : 0.0;
}

} // namespace engine
