#include "game/presentation/CosmeticRandom.h"

#include <random>

namespace CosmeticRandom {

namespace {
std::mt19937& Stream() {
    // A fixed seed: pictures and replays of a run look the same every time.
    static std::mt19937 stream(0x5eed1e5u);
    return stream;
}
}  // namespace

float Value() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(Stream());
}

float Range(float min, float max) {
    return min + (max - min) * Value();
}

int Index(int count) {
    if (count < 1) return 0;
    return std::uniform_int_distribution<int>(0, count - 1)(Stream());
}

}  // namespace CosmeticRandom
