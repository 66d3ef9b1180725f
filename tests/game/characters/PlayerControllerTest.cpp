// The player's runner: joystick steering, its colours, collecting a spawner's pile.
#include "game/characters/PlayerController.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/characters/InputManager.h"
#include "game/world/Hexagon.h"
#include "game/world/Platform.h"
#include "game/world/Spawner.h"
#include "tests/game/support/RaceFixture.h"

namespace {

const engine::Color kBody{0.1f, 0.2f, 0.9f, 1};
const engine::Color kTiles{0.9f, 0.8f, 0.1f, 1};

class PlayerControllerTest : public ::testing::Test {
protected:
    PlayerControllerTest() {
        engine::Input::Reset();
        race.settings->PlayerSpeed = 1.0f;
        race.settings->PlayerColor = kBody;
        race.settings->PlayerHexagonColor = kTiles;
        racetest::Water(race.world);
        racetest::Island<Platform>(race.world, {0, 0, 0}, {20, 1, 20});
        engine::SceneObject& io = race.world.CreateObject("InputManager");
        io.SetActive(false);
        input = &io.AddComponent<InputManager>();
        input->_joystickRelativeRadius = 0.1f;  // 108 px on the default 1080 wide screen
        io.SetActive(true);
        player = &MakePlayer();
        race.SetPlaying(true);
        race.world.Step(dt);  // settle onto the island
    }
    ~PlayerControllerTest() override { engine::Input::Reset(); }
    PlayerController& MakePlayer() {
        engine::SceneObject& o = race.world.CreateObject("Player");
        o.SetActive(false);
        auto& p = racetest::AddRunnerParts<PlayerController>(race.world, o);
        o.SetActive(true);
        return p;
    }
    // Holds the finger at `offset` radii from where it went down.
    void Hold(const glm::vec2& offset) {
        const glm::vec2 c(500, 500);
        if (!input->isJoystickInUse()) {
            engine::Input::Script().Press(c);
            race.world.Step(dt);
        }
        engine::Input::Script().Move(c + offset * input->_joystickRadius);
        race.world.Step(dt);
    }
    bool Run() { return player->_animator->GetBool("run"); }

    racetest::RaceWorld race;
    InputManager* input = nullptr;
    PlayerController* player = nullptr;
    float dt = 0.02f;  // frame time, seconds
};

TEST_F(PlayerControllerTest, FirstRunnerIsTheOneAndWearsThePlayerColours) {
    EXPECT_EQ(PlayerController::Instance.Get(), player);
    EXPECT_EQ(player->_material()->GetColor("_Color"), kBody);
    EXPECT_EQ(player->SpawnParticle->startColor, kBody);
    PlayerController& second = MakePlayer();
    EXPECT_TRUE(second.gameObject().destroyPending());
    EXPECT_EQ(PlayerController::Instance.Get(), player);
}

TEST_F(PlayerControllerTest, SpeedFollowsTheDeflection) {
    player->SetControllable(true);
    Hold({1, 0});
    const glm::vec3 a = player->transform().position();
    for (int i = 0; i < 50; ++i) Hold({1, 0});  // 1 s
    const glm::vec3 b = player->transform().position();
    EXPECT_NEAR(b.x - a.x, 1.0f, 1e-3f);
    EXPECT_NEAR(b.z - a.z, 0.0f, 1e-3f);
    EXPECT_TRUE(Run());
    EXPECT_NEAR(player->_animator->speed, std::sin(0.4f + 3.14159265f / 2.0f), 1e-5f);
    // Turned toward world +x, a tenth of the way each frame.
    EXPECT_NEAR(player->transform().eulerAngles().y, 90.0f, 1.0f);

    for (int i = 0; i < 50; ++i) Hold({0, 0.5f});
    const glm::vec3 c = player->transform().position();
    EXPECT_NEAR(c.z - b.z, 0.5f, 0.02f);
    EXPECT_NEAR(c.x - b.x, 0.0f, 0.02f);
    EXPECT_NEAR(player->_animator->speed, std::sin(0.4f + 0.5f * 3.14159265f / 2.0f), 1e-5f);
}

TEST_F(PlayerControllerTest, EngagedWithZeroDirectionStandsAndTurnsTowardPlusZ) {
    player->SetControllable(true);
    player->transform().SetRotation(engine::EulerToQuat({0, 90, 0}));
    const glm::vec3 a = player->transform().position();
    Hold({0, 0});
    EXPECT_FALSE(Run());
    const glm::vec3 b = player->transform().position();
    EXPECT_NEAR(b.x, a.x, 1e-5f);
    EXPECT_NEAR(b.z, a.z, 1e-5f);
    // Two frames engaged (touch-down and hold): each a tenth of the remaining way.
    const float yaw = player->transform().eulerAngles().y;
    EXPECT_GT(yaw, 60.0f);
    EXPECT_LT(yaw, 85.0f);
}

TEST_F(PlayerControllerTest, FingerUpMeansFullSpeedIdle) {
    player->SetControllable(true);
    Hold({0.5f, 0});
    engine::Input::Script().Release();
    race.world.Step(dt);
    race.world.Step(dt);
    EXPECT_FLOAT_EQ(player->_animator->speed, 1.0f);
    EXPECT_FALSE(Run());
}

// The physics step of a frame already follows that frame's finger: turning the joystick around
// or letting go shows in the same frame, not one frame late.
TEST_F(PlayerControllerTest, MovesWithTheFingerOfTheSameFrame) {
    dt = 1.0f / 60.0f;  // one physics step a frame
    player->SetControllable(true);
    for (int i = 0; i < 10; ++i) Hold({1, 0});
    const float x0 = player->transform().position().x;
    Hold({-1, 0});
    const float x1 = player->transform().position().x;
    EXPECT_NEAR(x1 - x0, -dt * race.settings->PlayerSpeed, 1e-4f);
    engine::Input::Script().Release();
    race.world.Step(dt);
    EXPECT_NEAR(player->transform().position().x, x1, 1e-5f);
    EXPECT_FALSE(Run());
}

TEST_F(PlayerControllerTest, NotControllableDoesNotMove) {
    const glm::vec3 a = player->transform().position();
    for (int i = 0; i < 20; ++i) Hold({1, 0});
    EXPECT_NEAR(player->transform().position().x, a.x, 1e-4f);
    EXPECT_FALSE(Run());
    EXPECT_FLOAT_EQ(player->_animator->speed, 1.0f);
}

TEST_F(PlayerControllerTest, FallingNeitherMovesNorTouchesRunOrSpeed) {
    player->SetControllable(true);
    Hold({1, 0});
    ASSERT_TRUE(Run());
    player->transform().SetPosition({0, 0, 30});  // out over the water with no tiles
    race.world.Step(dt);
    ASSERT_TRUE(player->_falling);
    const float speed = player->_animator->speed;
    const float x = player->transform().position().x;
    for (int i = 0; i < 10; ++i) Hold({-1, 0});
    EXPECT_TRUE(Run());
    EXPECT_FLOAT_EQ(player->_animator->speed, speed);
    EXPECT_NEAR(player->transform().position().x, x, 1e-4f);
}

TEST_F(PlayerControllerTest, TakesTheWholePileAndColoursEveryTile) {
    player->AddHexagons(5);
    engine::SceneObject& so = race.world.CreateObject("spawner");
    so.SetActive(false);
    so.tag = "spawner";
    so.transform().SetPosition({6, 0, 0});
    auto& volume = so.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(2, 2, 2);
    volume.center = glm::vec3(0, 1, 0);
    engine::SceneObject& container = race.world.CreateObject("container", &so.transform());
    Spawner& spawner = so.AddComponent<Spawner>();
    spawner.hexaContainer = &container;
    so.SetActive(true);
    spawner._basePosition = so.transform().position() + glm::vec3(0, 1, 0);
    spawner.Spawn();
    ASSERT_EQ(spawner.HexaCount(), 10);

    player->transform().SetPosition({6, 0, 0});
    race.world.StepFrames(3, dt);
    EXPECT_EQ(player->CurrentHexagons(), 15);
    EXPECT_EQ(spawner.HexaCount(), 0);
    EXPECT_FALSE(spawner._collider->enabled());
    for (const auto& t : player->_hexStack)
        EXPECT_EQ(t->GetComponent<engine::MeshRenderer>()->material().GetColor("_Color"), kTiles);
}

TEST_F(PlayerControllerTest, LaidTilesTakeThePlayerTileColour) {
    player->AddHexagons(2);
    player->transform().SetPosition({0, 0, 10.9f});  // just off the island, inside one cell
    race.world.Step(dt);
    ASSERT_TRUE(player->hex);
    auto* h = player->hex->GetComponent<Hexagon>();
    EXPECT_EQ(h->_renderer->material().GetColor("_Color"), kTiles);
    EXPECT_EQ(h->placementParticle->startColor, kTiles);
    EXPECT_EQ(h->movementParticle->startColor, kTiles);
}

// The runner turns and runs alike at every display rate: it moves in the physics steps, and a
// turn's share of the remaining way follows the time that passed (a tenth per 1/60 s). Turned
// from +z toward +x for half a second, the heading is 90 x (1 - 0.9^30) = 86.2 degrees, give or
// take the physics step or two by which the steering follows the frame; a fixed tenth per frame
// would give 71.5 degrees at 30 frames per second and 89.9 at 144.
class PlayerFrameRateTest : public PlayerControllerTest,
                            public ::testing::WithParamInterface<float> {};

TEST_P(PlayerFrameRateTest, TurnsAndRunsAlikeAtEveryFrameRate) {
    dt = 1.0f / GetParam();
    player->SetControllable(true);
    const glm::vec3 a = player->transform().position();
    const int frames = static_cast<int>(std::lround(0.5f * GetParam()));
    for (int i = 0; i < frames; ++i) Hold({1, 0});
    const float yaw = player->transform().eulerAngles().y;
    EXPECT_GT(yaw, 90.0f * (1.0f - std::pow(0.9f, 27.0f)));
    EXPECT_LT(yaw, 90.0f * (1.0f - std::pow(0.9f, 32.0f)));
    for (int i = 0; i < frames; ++i) Hold({1, 0});
    // 1 s at 1 unit per second along the joystick's +x, within two physics steps.
    const glm::vec3 run = player->transform().position() - a;
    EXPECT_NEAR(run.x, 1.0f, 2.0f / 60.0f);
    EXPECT_NEAR(run.z, 0.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(FramesPerSecond, PlayerFrameRateTest,
                         ::testing::Values(30.0f, 60.0f, 120.0f, 144.0f));

}  // namespace
