// Where the shipped race HUD's countdown sits on a portrait phone: the player looks at their
// own runner while the 3-2-1 runs, so the big number must not hide it or its name, nor the level
// number at the top, however wide the screen.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMesh.h"
#include "game/characters/PlayerController.h"
#include "game/core/CanvasManager.h"
#include "game/core/GameManager.h"
#include "game/ui_kit/KUILevelManager.h"
#include "tests/game/support/MainSceneTest.h"

namespace {

using Status = GameManager::Status;

// All four comparisons are strict, so boxes that only touch do not overlap: with a at x 0 and 10
// wide and b at x 10, the test 10 < 10 fails and the result is false.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

// The parameter is the screen size in pixels, width in x and height in y; each test of this
// fixture runs once per size listed at the end.
class RaceHudLayoutTest : public racetest::MainSceneTest,
                          public ::testing::WithParamInterface<glm::ivec2> {
protected:
    void BeforeLoad() override { engine::Input::SetScreenSize(GetParam().x, GetParam().y); }
};

// Drives the scene to the countdown with a real tap, then compares three things in screen pixels:
// the countdown's box, the projected points of the runner and its name, and the level number's
// box.
TEST_P(RaceHudLayoutTest, TheCountdownNumberLeavesThePlayersRunnerAndNameInSight) {
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::WaitingForTap; }, 20.0f));
    // The tap is placed by fractions of the screen, so it lands on the same relative spot at every
    // size; on 540 x 960 that is (270, 288).
    engine::Input::Script().Tap({GetParam().x * 0.5f, GetParam().y * 0.3f});
    ASSERT_TRUE(RunUntil([&] { return gm().status == Status::CountDown; }, 2.0f));
    // The condition never holds, so this just runs half a second; the false it returns is expected
    // and ignored.
    RunUntil([] { return false; }, 0.5f);  // the number is up and the view has settled

    CanvasManager* hud = CanvasManager::Instance();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(hud->countdownText);
    ASSERT_FALSE(hud->countdownText->text.empty());
    const auto* box = hud->countdownText->GetComponent<engine::RectTransform>();
    ASSERT_NE(box, nullptr);
    const engine::UiRect number = box->screenRect();

    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    PlayerController* player = PlayerController::Instance.Get();
    ASSERT_NE(player, nullptr);
    const auto* name = player->GetComponentInChildren<engine::TextMesh>();
    ASSERT_NE(name, nullptr);
    ASSERT_EQ(name->text, "You");
    // The z of a screen point is its depth. A point behind the camera can still project to a
    // plausible x and y, so both depths are asserted positive before the points are used.
    const glm::vec3 feet = cam->WorldToScreenPoint(player->transform().position());
    const glm::vec3 label = cam->WorldToScreenPoint(name->transform().position());
    ASSERT_GT(feet.z, 0.0f);
    ASSERT_GT(label.z, 0.0f);
    EXPECT_FALSE(number.Contains(glm::vec2(feet)))
        << "the runner at " << feet.x << ", " << feet.y << " is under the countdown";
    EXPECT_FALSE(number.Contains(glm::vec2(label)))
        << "the name at " << label.x << ", " << label.y << " is under the countdown";

    const auto* levels = world->FindObjectOfType<KUI::KUILevelManager>();
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(levels->textLevel);
    // A hidden level number could not be covered, so the overlap check below would prove nothing
    // without this.
    ASSERT_TRUE(levels->textLevel->gameObject().activeInHierarchy());
    const auto* levelBox = levels->textLevel->GetComponent<engine::RectTransform>();
    ASSERT_NE(levelBox, nullptr);
    const engine::UiRect level = levelBox->screenRect();
    EXPECT_FALSE(Overlap(number, level))
        << "the countdown (" << number.x << ", " << number.y << ", " << number.width << " x "
        << number.height << ") covers the level number (" << level.x << ", " << level.y << ", "
        << level.width << " x " << level.height << ")";
}

// A tall phone, the reference screen, a wider one and a tablet held upright.
INSTANTIATE_TEST_SUITE_P(Screens, RaceHudLayoutTest,
                         ::testing::Values(glm::ivec2(540, 1170), glm::ivec2(540, 960),
                                           glm::ivec2(720, 1080), glm::ivec2(1536, 2048)),
                         [](const ::testing::TestParamInfo<glm::ivec2>& screen) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // suffixes and needs them unique, hence an x between the numbers, as
                             // in 540x1170.
                             return std::to_string(screen.param.x) + "x" +
                                    std::to_string(screen.param.y);
                         });

}  // namespace
