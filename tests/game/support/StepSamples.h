#pragma once
// One rule of the race watched at two frame rates: what it showed after each frame, keyed by the
// physics steps since the watch began, so that the steps both runs saw can be compared.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>

#include "engine/World.h"

namespace racetest {

// The physics steps the world has taken since its physics clock read `since` (seconds).
inline long StepsSince(const engine::World& world, double since) {
    return std::lround((world.time().fixedTime - since) / world.time().fixedDeltaTime);
}

// A tile's height and whether it is there for runners (solid, or out of the pool), by step.
using HeightAndThere = std::map<long, std::pair<float, bool>>;

// Success when `fast` saw every step that `slow` saw, with the same height (within 1e-5 units)
// and the same flag.
inline ::testing::AssertionResult SameAtEveryStep(const HeightAndThere& slow,
                                                  const HeightAndThere& fast) {
    for (const auto& [step, s] : slow) {
        const auto f = fast.find(step);
        if (f == fast.end()) return ::testing::AssertionFailure() << "step " << step << " unseen";
        if (std::fabs(s.first - f->second.first) > 1e-5f || s.second != f->second.second)
            return ::testing::AssertionFailure()
                   << "physics step " << step << ": height " << s.first << " against "
                   << f->second.first << ", there " << s.second << " against " << f->second.second;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace racetest
