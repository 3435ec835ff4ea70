#pragma once

namespace engine {

/// Slack, in seconds, when a sum of frame times is compared with a duration or an interval.
///
/// Headless frames are 1/60 s in single precision, and sixty of them add up to 0.9999997 s, not 1 s.
/// Timers and actions therefore count a duration as reached when the elapsed time is within this
/// slack of it, so that a 1.0 s interval fires on frame 60 and a 0.3 s action ends on frame 18. The
/// slack is far below one frame (16.7 ms), so it never moves an event by a whole frame otherwise.
inline constexpr float kTimeTolerance = 1.0e-4f;

} // namespace engine
