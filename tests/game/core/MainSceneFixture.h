#pragma once
// The shipped main scene in a world of its own, with the autoplay bot on an object kept across
// scene loads; `progress` >= 0 is stored as the level to play before the scene loads.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"
#include "game/presentation/AutoplayBot.h"
#include "tests/game/core/RaceLoop.h"

namespace racetest {

class MainSceneFixture : public ::testing::Test {
protected:
    explicit MainSceneFixture(int progress = -1) : progress_(progress) {}
    void SetUp() override {
        services = FreshGameServices();
        if (progress_ >= 0) engine::Platform::Prefs().SetInt("level_progress", progress_);
        world = std::make_unique<engine::World>();
        engine::InstallSceneBuilder(*world);
        ASSERT_TRUE(engine::LoadScene(*world, "main"));
        engine::SceneObject& aids = world->CreateObject("Autoplay");
        world->DontDestroyOnLoad(aids);
        bot = &aids.AddComponent<game::AutoplayBot>();
        bot->onResult = [this](const game::RaceResult& r) { results.push_back(r); };
    }
    void TearDown() override {
        world.reset();
        engine::Resources::Clear();
        engine::Input::Reset();
        engine::Platform::Reset();
    }
    // Steps until `done` holds or `seconds` of game time have passed; false on the timeout.
    template <class F>
    bool RunUntil(F done, float seconds) {
        const double end = world->time().time + seconds;
        while (!done()) {
            if (world->time().time > end) return false;
            world->Step(RaceLoop::kDt);
        }
        return true;
    }

    GameServices services;
    std::unique_ptr<engine::World> world;
    game::AutoplayBot* bot = nullptr;
    std::vector<game::RaceResult> results;

private:
    int progress_;
};

}  // namespace racetest
