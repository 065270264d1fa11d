/*
 * Draws every number from one shared mt19937, so any call moves the sequence on for all callers,
 * and equal seeds replay equal numbers only under the same order of calls.
 */
#include "engine/random.h"

#include <random>

#include "engine/process_state.h"

namespace engine {

namespace {
constexpr std::uint32_t kLaunchSeed = 5489u;

std::mt19937& generator() {
    static std::mt19937 engine(kLaunchSeed);
    return engine;
}

const bool registered = ProcessState::add([] { generator().seed(kLaunchSeed); });
}  // namespace

void Random::seed(std::uint32_t seed) { generator().seed(seed); }

int Random::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both of its bounds, hence the minus one: range(0, 15) draws 0 to
    // 14.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(generator());
}

double Random::range(double min, double max) {
    if (max <= min) return min;
    // Uniform over the closed interval: scale a 32-bit draw over [0, 2^32 - 1] inclusive.
    const double unit = double(generator()()) / double(std::mt19937::max());
    return min + (max - min) * unit;
}

double Random::value() { return range(0.0, 1.0); }

}  // namespace engine
