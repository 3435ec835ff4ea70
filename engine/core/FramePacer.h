#pragma once

#include <cstdint>

namespace engine {

/// Fixed-step pacing of a frame loop: the game steps at its frame interval whatever the display
/// does. A loop asks, at each pass, how many steps are due by now (0 on a fast display between two
/// steps, 2 on a 30 Hz one); a stall (a breakpoint, a dragged window) is caught up by at most
/// `maxCatchUp` steps, and the rest of the lost time is dropped, so the game slows down rather
/// than running a burst of steps nobody sees.
///
/// Times are seconds on any monotonic clock; steps fall due at start + k × interval, counted in
/// whole steps so that no rounding piles up over a long session.
class FramePacer {
public:
    /// A pacer for steps of `interval` seconds (> 0).
    explicit FramePacer(double interval, int maxCatchUp = 4);

    /// Starts (or restarts, e.g. after the background) with the first step due at `now`.
    void start(double now);
    /// Changes the interval from the next step on.
    void setInterval(double interval);
    double interval() const { return interval_; }

    /// The steps due by `now`, counted as run: 0 .. maxCatchUp.
    int stepsDue(double now);
    /// Seconds from `now` until the next step falls due (0 when one is due).
    double secondsUntilNext(double now) const;
    /// Steps dropped so far because the loop fell more than maxCatchUp behind.
    std::uint64_t droppedSteps() const { return dropped_; }

private:
    double interval_;
    int maxCatchUp_;
    double base_ = 0.0;
    std::uint64_t taken_ = 0;
    std::uint64_t dropped_ = 0;
};

} // namespace engine
