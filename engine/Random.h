#pragma once
// The game's one random generator. Seeded once (--seed) so that a whole run can be repeated.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void Seed(uint32_t seed);
    // Integer in [min, max); returns min when the range is empty.
    static int Range(int min, int max);
    // Float in [min, max], both ends inclusive.
    static float Range(float min, float max);
    // Float in [0, 1].
    static float Value();
    static std::mt19937& Generator();
};

}  // namespace engine
