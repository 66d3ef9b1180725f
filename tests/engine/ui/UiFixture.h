#pragma once
// A world with a 540 x 960 screen (half the portrait reference: canvas scale 0.5) to build UI in,
// and taps on it.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "tests/engine/ui/UiBuilder.h"

namespace engine::testing {

class UiFixture : public ::testing::Test, protected UiBuilder {
protected:
    void SetUp() override {
        RegisterEngineTypes();
        Input::Reset();
        Input::SetScreenSize(540, 960);  // half the reference: scale factor 0.5
    }
    void TearDown() override { Input::Reset(); }
    World& UiWorld() override { return world; }

    World world;

    void Tap(glm::vec2 screen) {
        Input::Script().Tap(screen);
        world.Step(0.016f);
    }
};

}  // namespace engine::testing
