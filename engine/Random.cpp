#include "engine/Random.h"

namespace engine {

namespace {
std::mt19937 g_rng(12345u);
}

void Random::Seed(uint32_t seed) {
    g_rng.seed(seed);
}
std::mt19937& Random::Generator() {
    return g_rng;
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int> d(min, max - 1);
    return d(g_rng);
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(g_rng() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
