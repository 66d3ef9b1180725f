// The window's devices as the game meets them: losing focus pauses the game and writes its
// preferences, coming back resumes it, closing the window ends the run; the game's vSyncCount
// reaches the window; F12 writes a picture into the data directory; a sound played before the
// sound device has opened is heard once it has.
#include "app/Frontend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlMixer.h"
#include "engine/platform/sdl/SdlWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderBackend.h"
#include "tests/TempDir.h"
#include "tests/engine/platform/sdl/GlContextFixture.h"

namespace fs = std::filesystem;

namespace {

// Not the game's own name: the window takes whatever name the app gives it.
constexpr const char* kTitle = "frontend test";

class PauseProbe : public engine::Component {
public:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
};

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        hexway_test::UseOffscreenVideoUnlessSet();
        engine::Platform::Reset();
        engine::Input::Reset();
        ASSERT_TRUE(engine::Platform::UseDataDir(dir.path()));
        app::FrontendConfig config;
        config.width = 270;
        config.height = 480;
        config.title = kTitle;
        config.sound = false;
        config.dataDir = dir.path();
        std::string error;
        frontend = app::Frontend::Open(config, error);
        ASSERT_NE(frontend, nullptr) << error;
        probe = &world.CreateObject("Probe").AddComponent<PauseProbe>();
        world.Step(1.0f / 60.0f);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        frontend.reset();
        engine::Platform::Reset();
        engine::Input::Reset();
    }
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = frontend->window().id();
        e.window.event = windowEvent;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    nlohmann::json StoredPrefs() const {
        std::ifstream in(dir.path() / "prefs.json");
        if (!in) return nullptr;
        return nlohmann::json::parse(in, nullptr, false);
    }

    hexway_test::TempDir dir;
    engine::World world;
    PauseProbe* probe = nullptr;
    std::unique_ptr<app::Frontend> frontend;
};

TEST_F(FrontendTest, TheWindowHasTheAskedSizeAndName) {
    EXPECT_EQ(engine::Input::screenWidth(), frontend->window().DrawableSize().x);
    EXPECT_EQ(engine::Input::screenHeight(), frontend->window().DrawableSize().y);
    EXPECT_EQ(frontend->window().WindowSize(), glm::ivec2(270, 480));
    EXPECT_STREQ(SDL_GetWindowTitle(frontend->window().handle()), kTitle);
}

TEST_F(FrontendTest, LosingFocusPausesTheGameAndWritesItsPreferences) {
    engine::Platform::Prefs().SetInt("level_progress", 7);
    // Not on disk yet: preferences reach it at the end of a frame or on a flush.
    EXPECT_TRUE(StoredPrefs().is_null() || !StoredPrefs().contains("level_progress"));

    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    frontend->BeginFrame(world);
    EXPECT_EQ(probe->seen, std::vector<bool>({true}));
    const nlohmann::json stored = StoredPrefs();
    ASSERT_TRUE(stored.is_object()) << stored;
    EXPECT_NE(stored.dump().find("\"level_progress\""), std::string::npos) << stored;
    EXPECT_NE(stored.dump().find('7'), std::string::npos) << stored;

    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    frontend->BeginFrame(world);
    EXPECT_EQ(probe->seen, std::vector<bool>({true, false}));
    EXPECT_FALSE(frontend->closed());
}

TEST_F(FrontendTest, ClosingTheWindowEndsTheRun) {
    Push(SDL_WINDOWEVENT_CLOSE);
    frontend->BeginFrame(world);
    EXPECT_TRUE(frontend->closed());
}

TEST_F(FrontendTest, TheGamesVsyncCountReachesTheWindow) {
    world.vSyncCount = 0;
    frontend->BeginFrame(world);
    EXPECT_FALSE(frontend->window().vsync());
    EXPECT_FALSE(frontend->pacedBySwap());
}

// The renderer is made on a thread of its own while the game loads; once waited for, its context
// is current here again and the engine draws through it.
TEST_F(FrontendTest, TheRendererIsTheEnginesAndItsContextCurrentOnceWaitedFor) {
    frontend->WaitForRenderer();
    EXPECT_NE(SDL_GL_GetCurrentContext(), nullptr);
    EXPECT_NE(&engine::Graphics::Backend(), &engine::Graphics::NullBackend());
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    const uint64_t nullFrames = engine::Graphics::NullBackend().framesBegun;
    frontend->BeginFrame(world);
    world.Step(1.0f / 60.0f);
    frontend->EndFrame(world);
    EXPECT_EQ(engine::Graphics::NullBackend().framesBegun, nullFrames);
    EXPECT_TRUE(frontend->WriteScreenshot((dir.path() / "first.png").string()));
}

TEST_F(FrontendTest, F12WritesANumberedPictureIntoTheDataDirectory) {
    dir.Write("screenshot-1.png", "an earlier run's");
    // Nothing drawn yet: no picture, and no file pretending to be one.
    EXPECT_FALSE(frontend->WriteScreenshot((dir.path() / "none.png").string()));
    EXPECT_FALSE(fs::exists(dir.path() / "none.png"));
    world.CreateObject("Camera").AddComponent<engine::Camera>();
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // A frame as the app runs it: events, the world's step, the picture shown.
    frontend->BeginFrame(world);
    world.Step(1.0f / 60.0f);
    frontend->EndFrame(world);
    EXPECT_EQ(dir.Read("screenshot-1.png"), "an earlier run's");
    const std::string png = dir.Read("screenshot-2.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The header's width and height (big-endian at bytes 16 and 20): the drawable's pixels.
    auto be32 = [&](size_t at) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
        return static_cast<int>(v);
    };
    EXPECT_EQ(glm::ivec2(be32(16), be32(20)), frontend->window().DrawableSize());
}

// A small window with the sound device, opened as the game opens it (on the silent driver unless
// the environment names another).
std::unique_ptr<app::Frontend> OpenWithSound(const hexway_test::TempDir& dir, std::string& error) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    app::FrontendConfig config;
    config.width = 270;
    config.height = 480;
    config.dataDir = dir.path();
    return app::Frontend::Open(config, error);
}

// The sound device opens on a thread of its own while the game builds its scene: a sound the
// scene plays meanwhile is heard once the first picture is about to be shown.
TEST(FrontendSoundTest, ASoundPlayedBeforeTheFirstPictureStartsWithIt) {
    hexway_test::UseOffscreenVideoUnlessSet();
    hexway_test::TempDir dir;
    std::string error;
    std::unique_ptr<app::Frontend> frontend = OpenWithSound(dir, error);
    ASSERT_NE(frontend, nullptr) << error;
    engine::AudioPlay play;
    play.clipRef =
        engine::AudioClip::FromSamples(std::vector<int16_t>(48000 * 2, 100), 1, 48000, "music");
    play.loop = true;
    const int voice = engine::Audio::Backend().Play(play);
    EXPECT_NE(&engine::Audio::Backend(), &engine::Audio::NullBackend());
    frontend->WaitForRenderer();
    ASSERT_NE(frontend->audio(), nullptr);
    EXPECT_GE(frontend->audio()->ChannelOf(voice), 0);
    frontend.reset();
    EXPECT_EQ(&engine::Audio::Backend(), &engine::Audio::NullBackend());
}

// The window's events wait while the sound device opens, and reach the game once it has.
TEST(FrontendSoundTest, TheWindowsEventsReachTheGameOnceTheSoundDeviceIsOpen) {
    hexway_test::UseOffscreenVideoUnlessSet();
    hexway_test::TempDir dir;
    engine::Platform::Reset();
    ASSERT_TRUE(engine::Platform::UseDataDir(dir.path()));
    std::string error;
    std::unique_ptr<app::Frontend> frontend = OpenWithSound(dir, error);
    ASSERT_NE(frontend, nullptr) << error;
    engine::World world;
    auto& probe = world.CreateObject("Probe").AddComponent<PauseProbe>();
    world.Step(1.0f / 60.0f);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = frontend->window().id();
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    // The device's opening takes a tenth of a second at most on the silent driver.
    for (int frame = 0; frame < 200 && probe.seen.empty(); ++frame) {
        frontend->BeginFrame(world);
        SDL_Delay(10);
    }
    EXPECT_EQ(probe.seen, std::vector<bool>({true}));
    EXPECT_NE(frontend->audio(), nullptr);
    frontend.reset();
    engine::Platform::Reset();
}

}  // namespace
