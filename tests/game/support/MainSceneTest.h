#pragma once
// The shipped main scene in a fresh world, for the tests that play through the real scene: fresh
// services (input, preferences, in-memory analytics), the scene loaded from the source tree, and
// a step-until helper. Everything global the scene touches is reset after each test.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/core/GameManager.h"
#include "game/presentation/AutoplayBot.h"
#include "tests/game/core/RaceLoop.h"

namespace racetest {

class MainSceneTest : public ::testing::Test {
protected:
    static constexpr float kDt = 1.0f / 60.0f;  // s, one frame at 60 fps

    void SetUp() override {
        services = FreshGameServices();
        BeforeLoad();
        world = std::make_unique<engine::World>();
        engine::InstallSceneBuilder(*world);
        ASSERT_TRUE(engine::LoadScene(*world, "main"));
    }
    // What a test sets up before the scene loads (the screen size, stored preferences).
    virtual void BeforeLoad() {}
    void TearDown() override {
        world.reset();
        engine::Resources::Clear();
        engine::Input::Reset();
        engine::Platform::Reset();
    }

    // Steps at 60 fps until `done` holds or `seconds` of game time have passed; false on the
    // time-out.
    template <class F>
    bool RunUntil(F done, float seconds) {
        const double end = world->time().time + seconds;
        while (!done()) {
            if (world->time().time > end) return false;
            world->Step(kDt);
        }
        return true;
    }
    void Frame() { world->Step(kDt); }
    // The autoplay bot, on an object kept across scene loads; each result it reports goes to
    // `results`.
    game::AutoplayBot& AddBot(std::vector<game::RaceResult>& results) {
        engine::SceneObject& aids = world->CreateObject("Autoplay");
        world->DontDestroyOnLoad(aids);
        auto& bot = aids.AddComponent<game::AutoplayBot>();
        bot.onResult = [&results](const game::RaceResult& r) { results.push_back(r); };
        return bot;
    }
    GameManager& gm() { return *GameManager::Instance(); }

    GameServices services;
    std::unique_ptr<engine::World> world;
};

}  // namespace racetest
