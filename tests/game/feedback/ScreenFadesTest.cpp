// The animated fade overlay and the real-time screen fader.
#include <gtest/gtest.h>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/content/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameTypes.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/feedback/ScreenFadeController.h"

namespace {

using Korvel::FadeScreen::FadeScreenManager;
using Korvel::FadeScreen::ScreenFadeController;

TEST(FadeScreenManagerTest, EveryEnabledOverlayGetsTheTrigger) {
    engine::World world;
    FadeScreenManager::OnFade.Raise();  // nobody listens: nothing happens
    std::vector<engine::Animator*> animators;
    for (const char* name : {"a", "b"}) {
        engine::SceneObject& o = world.CreateObject(name);
        auto& an = o.AddComponent<engine::Animator>();
        // The animator is assigned after the component was added, and no frame runs before the
        // next raise, so the manager has to use the screenAN it holds when the event arrives.
        o.AddComponent<FadeScreenManager>().screenAN = &an;
        animators.push_back(&an);
    }
    FadeScreenManager::OnFade.Raise();
    for (auto* a : animators) {
        ASSERT_EQ(a->triggerHistory().size(), 1u);
        EXPECT_EQ(a->triggerHistory()[0], "fade");
    }
    // The manager sits on the same object as its animator, so switching the object off takes that
    // overlay out of the event. The last raise therefore gives counts of 2 and 1.
    animators[1]->gameObject().SetActive(false);
    FadeScreenManager::OnFade.Raise();
    EXPECT_EQ(animators[0]->triggerHistory().size(), 2u);
    EXPECT_EQ(animators[1]->triggerHistory().size(), 1u);
}

// The shipped overlay darkens the screen at every request, not only at the first of a run.
TEST(FadeScreenManagerTest, TheShippedOverlayFadesAtEveryRequest) {
    // A function-local static is initialised once per process, so the types are registered a
    // single time even if the test is repeated in the same run.
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        return true;
    }();
    (void)registered;
    engine::Resources::SetContentRoot(std::string(HEXWAY_SOURCE_DIR) + "/content");
    engine::Resources::Clear();
    engine::World world;
    engine::SceneObject* t = engine::Resources::LoadTemplate("KUI/FadeScreen/FadeScreen");
    ASSERT_NE(t, nullptr);
    engine::SceneObject& fade = world.Instantiate(*t);
    auto* overlay = fade.GetComponentInChildren<engine::Image>();
    ASSERT_NE(overlay, nullptr);
    constexpr float kDt = 1.0f / 60;
    // Twelve frames pass first, so request 1 reaches an overlay that is already running rather
    // than one just instantiated.
    world.StepSeconds(0.2f, kDt);
    for (int request = 1; request <= 3; ++request) {
        FadeScreenManager::OnFade.Raise();
        // Black at a quarter of a second in, clear again once the clip is over.
        world.StepSeconds(0.25f, kDt);
        EXPECT_GT(overlay->color.a, 0.9f) << "request " << request;
        // The next request comes while the last one has just ended, or while it still plays.
        world.StepSeconds(request == 1 ? 0.5f : 0.1f, kDt);
        if (request == 1) {
            EXPECT_LT(overlay->color.a, 0.05f);
        }
    }
}

class ScreenFadeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneObject& o = world.CreateObject("Fader");
        // The object stays inactive until the image, canvas and camera are wired up, so the
        // controller first becomes active with its references in place.
        o.SetActive(false);
        canvas = &o.AddComponent<engine::Canvas>();
        image = &world.CreateObject("Image", &o.transform()).AddComponent<engine::Image>();
        image->color = engine::Color(0, 0, 0, 0);
        cam = &world.CreateObject("Camera", &o.transform()).AddComponent<engine::Camera>();
        // Camera, canvas and image alpha all start in the off state, so a test that finds them on
        // knows the fade switched them.
        cam->gameObject().SetActive(false);
        canvas->SetEnabled(false);
        fader = &o.AddComponent<ScreenFadeController>();
        fader->fadeImg = image;
        fader->canvas = canvas;
        fader->cam = cam;
        o.SetActive(true);
        // At a time scale of zero, a fade that counted scaled time would never advance and the
        // alpha would stay where it began.
        world.time().timeScale = 0.0f;  // fades run on real time
    }
    // Adding one half rounds to the nearest whole frame, so a product just under an integer does
    // not lose one: 0.25 s gives 15 frames and 0.1 s gives 6.
    void StepReal(float s) { world.StepFrames(static_cast<int>(s * 60 + 0.5f), 1.0f / 60); }

    engine::World world;
    engine::Canvas* canvas = nullptr;
    engine::Image* image = nullptr;
    engine::Camera* cam = nullptr;
    ScreenFadeController* fader = nullptr;
};

TEST_F(ScreenFadeControllerTest, FadeInFromBlackEndsTransparentThenCallsAndSwitchesOff) {
    ASSERT_EQ(ScreenFadeController::Instance(), fader);
    EXPECT_EQ(fader->gameObject().scene(), 0) << "survives scene loads";
    int calls = 0;
    fader->FadeIn(true, [&] {
        ++calls;
        EXPECT_TRUE(canvas->enabled()) << "the callback comes before the switch-off";
    });
    // No frame has run since FadeIn, so the jump from the fixture's clear image to full black, the
    // canvas and the camera must all be set inside the call. Otherwise the game would show
    // uncovered for a frame.
    EXPECT_EQ(image->color, engine::Color(0, 0, 0, 1));
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(cam->gameObject().activeSelf());
    // After 15 frames the fade must still be running, and after 6 more it must be over, so its
    // length is held between 0.25 s and 0.35 s of real time.
    StepReal(0.25f);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_EQ(calls, 0);
    StepReal(0.1f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_FALSE(cam->gameObject().activeSelf());
}

TEST_F(ScreenFadeControllerTest, FadeOutEndsOpaqueWithTheCoverStillOn) {
    // Called without a callback, which has to be allowed. The canvas and camera stay on
    // afterwards, since switching them off would uncover the game that was just hidden.
    fader->FadeOut();
    StepReal(0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_TRUE(canvas->enabled());
    EXPECT_TRUE(cam->gameObject().activeSelf());
    // With false the fade is not asked to start from black; it begins at the alpha of 1 that
    // FadeOut left. The empty callback must be tolerated at the end.
    fader->FadeIn(false, {});  // from the covered state
    StepReal(0.4f);
    EXPECT_FLOAT_EQ(image->color.a, 0.0f);
    EXPECT_FALSE(canvas->enabled());
}

TEST_F(ScreenFadeControllerTest, WithoutAnImageTheFadeIsSkippedButTheGameGoesOn) {
    fader->fadeImg = nullptr;
    for (bool fadeIn : {true, false}) {
        SCOPED_TRACE(fadeIn ? "FadeIn" : "FadeOut");
        engine::LogCapture capture;
        int calls = 0;
        if (fadeIn)
            fader->FadeIn(true, [&] { ++calls; });
        else
            fader->FadeOut([&] { ++calls; });
        // Checked before a frame is stepped: with nothing to animate, the callback has to run
        // within the call itself.
        EXPECT_EQ(calls, 1) << "whoever waits for the fade is not left hanging";
        EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains("fadeImg"));
        EXPECT_FALSE(canvas->enabled()) << "no cover is left over the game";
        EXPECT_FALSE(cam->gameObject().activeSelf());
        // Half a second is longer than a normal fade takes here, so a fade started in spite of the
        // missing image would show up as a second call.
        StepReal(0.5f);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ScreenFadeControllerTest, ASecondControllerLosesItsComponent) {
    engine::SceneObject& other = world.CreateObject("Other");
    auto* second = &other.AddComponent<ScreenFadeController>();
    (void)second;
    world.Step(1.0f / 60);
    // Looked up again on the object rather than through the earlier pointer, which must not be
    // used once the component has been removed.
    EXPECT_EQ(other.GetComponent<ScreenFadeController>(), nullptr);
    EXPECT_FALSE(other.destroyPending()) << "the object itself stays";
    EXPECT_EQ(ScreenFadeController::Instance(), fader);
}

}  // namespace
