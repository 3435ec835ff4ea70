#pragma once

#include <cstdint>

namespace engine {

/// The one random source of the game: uniform unsigned 32-bit draws.
/// Seeded from the system at start; tests seed it to make a run repeatable.
class Random {
public:
    /// The next uniform draw in [0, 2^32).
    static std::uint32_t next();
    /// Restarts the sequence from `seed`: the same seed gives the same draws.
    static void seed(std::uint32_t seed);
    /// Reseeds from the system's random device.
    static void seedFromSystem();
};

} // namespace engine
