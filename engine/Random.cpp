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
    // Multiply-shift with rejection (unbiased), written out rather than left to
    // std::uniform_int_distribution, whose mapping differs between standard libraries: a seed
    // must race the same in the native and the browser builds, and a recording made in one must
    // replay in the other.
    const uint32_t span = static_cast<uint32_t>(max) - static_cast<uint32_t>(min);
    uint64_t product = static_cast<uint64_t>(g_rng()) * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<uint64_t>(g_rng()) * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<uint32_t>(min) + static_cast<uint32_t>(product >> 32));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(g_rng() >> 8) / static_cast<float>((1u << 24) - 1u);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

}  // namespace engine
