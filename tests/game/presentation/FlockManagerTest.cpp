// A burst of the shipped coin sprites flies out and home to the target, each raising the
// manager's event once.
#include "game/presentation/FlockManager.h"

#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/physics2d/Collider2D.h"
#include "game/presentation/FlockBoid.h"
#include "game/presentation/PresentationTypes.h"

namespace {

// Sets up a start point, a target with a trigger circle and a flock manager that spawns sprites
// from the given template. The tests let a burst fly home and count the manager's event, check
// that spawning leaves the shared random stream alone, and try a template that does not exist.
// Types are registered and the content root is set before anything is created, so that the
// template can be loaded.
struct FlockWorld {
    engine::World world;
    engine::SceneObject* start = nullptr;
    engine::SceneObject* end = nullptr;
    FlockManager* manager = nullptr;

    explicit FlockWorld(const char* templatePath) {
        engine::RegisterEngineTypes();
        RegisterPresentationTypes();
        engine::Resources::SetContentRoot(std::string(HEXWAY_SOURCE_DIR) + "/content");
        engine::Random::Seed(3);
        start = &world.CreateObject("start");
        start->transform().SetPosition({540, 300, 0});
        end = &world.CreateObject("coins");
        end->transform().SetPosition({900, 1800, 0});
        auto& trigger = end->AddComponent<engine::CircleCollider2D>();
        trigger.isTrigger = true;
        trigger.radius = 40.0f;
        manager = &world.CreateObject("flock").AddComponent<FlockManager>();
        manager->StartPoint = *start;
        manager->EndPoint = *end;
        manager->Boid = templatePath;
    }
};

}  // namespace

TEST(FlockManagerTest, ABurstOf25RaisesItsEventOncePerSprite) {
    FlockWorld f("KUI/LevelCompleted/CoinBoid");
    int arrived = 0;
    // Counts events rather than sprites, so a sprite raising it twice would show.
    f.manager->OnBoidDestroy.AddListener([&] { ++arrived; });
    f.manager->SpawnBoids();
    ASSERT_EQ(f.start->transform().childCount(), 25);
    bool someHoming = false;
    // Gives the burst at most 600 steps, 10 s of game time, and stops early once all 25 are home.
    for (int i = 0; i < 60 * 10 && arrived < 25; ++i) {
        f.world.Step(1.0f / 60.0f);
        // Homing is looked for after each step, since sprites that have arrived are no longer
        // children of the start point when the burst is over.
        for (engine::Transform* c : f.start->transform().children())
            if (FlockBoid* b = c->gameObject().GetComponent<FlockBoid>()) someHoming |= b->homing();
    }
    EXPECT_TRUE(someHoming);
    EXPECT_EQ(arrived, 25);
    // Half a second more, in which a late or repeated event would push the count past 25.
    f.world.StepFrames(30, 1.0f / 60.0f);
    EXPECT_EQ(arrived, 25);  // no sprite counts twice
    EXPECT_EQ(f.start->transform().childCount(), 0);
}

TEST(FlockManagerTest, ABurstLeavesTheRacesRandomDrawsAlone) {
    FlockWorld f("KUI/LevelCompleted/CoinBoid");  // seeds the race's stream with 3
    f.manager->SpawnBoids();
    const float afterBurst = engine::Random::Value();
    // Seeding with 3 again and drawing once gives the stream's first value. It equals the draw
    // made after the burst only if the burst took none from this stream.
    engine::Random::Seed(3);
    EXPECT_EQ(engine::Random::Value(), afterBurst);
}

TEST(FlockManagerTest, AMissingTemplateIsReportedAndSpawnsNothing) {
    FlockWorld f("KUI/LevelCompleted/NoSuchBoid");
    engine::LogCapture log;
    f.manager->SpawnBoids();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "NoSuchBoid"));
    // Sprites are spawned as children of the start point, so no children means no sprites.
    EXPECT_EQ(f.start->transform().childCount(), 0);
}
