// The game's one random source, seeded from the system or by a test.
#include "engine/core/Random.h"

#include <random>

namespace engine {

namespace {
std::mt19937& generator() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
} // namespace

std::uint32_t Random::next() {
    return static_cast<std::uint32_t>(generator()());
}

void Random::seed(std::uint32_t seed) {
    generator().seed(seed);
}

void Random::seedFromSystem() {
    generator().seed(std::random_device{}());
}

} // namespace engine
