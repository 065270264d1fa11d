// Random: the game's seedable random numbers (not for secrets: see secure_random.h).
//
//     int level = engine::Random::range(0, 15);        // 0..14
//     double speed = engine::Random::range(0.5, 2.0);   // 0.5..2.0 inclusive
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint32_t seed);
    // An integer in [min, maxExclusive); min when the range is empty.
    static int range(int min, int maxExclusive);
    // A number in [min, max], both ends included.
    static double range(double min, double max);
    // A number in [0, 1].
    static double value();
};

}  // namespace engine
