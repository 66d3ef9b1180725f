#pragma once
// A world with the game's real UI kit content: types registered, content root on the source
// tree, fresh in-memory preferences and recording audio and haptics backends, a sound manager
// with the kit's sound set, and an event system so that tests can tap the real buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/feedback/SoundManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIPrefabManager.h"
#include "game/ui_kit/KUISettings.h"
#include "game/ui_kit/PauseManager.h"

namespace kui_test {

constexpr float kDt = 1.0f / 60.0f;

inline void RegisterAll() {
    static bool done = [] {
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        return true;
    }();
    (void)done;
}

// Settings that build every element; tests change what they need before Build().
inline std::shared_ptr<KUISettings> FullSettings() {
    auto s = std::make_shared<KUISettings>();
    s->tutorialType = KUI::Tutorial::TYPE::TAP;
    s->pauseColor = KUI::Pause::MENU_COLOR::BLUE;
    s->soundsEnable = true;
    s->LevelLostColor = KUI::LevelLost::COLOR::BLUE;
    s->ProgressBar_type = KUI::Progressbar::TYPE::ROUNDED;
    s->LevelLabel_color = KUI::KUILevel::COLOR_LEVEL::WHITE;
    s->Gratifications_color = KUI::Gratifications::COLOR_GRATIFICATIONS::YELLOW;
    s->scoreTYPE = KUI::KUIScore::TYPE::ON;
    return s;
}

class KuiWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAll();
        engine::Resources::SetContentRoot(std::string(HEXWAY_SOURCE_DIR) + "/content");
        engine::Resources::Clear();
        engine::Platform::Reset();
        auto haptics = std::make_unique<engine::NullHaptics>();
        haptics_ = haptics.get();
        engine::Platform::SetHaptics(std::move(haptics));
        engine::Audio::SetBackend(nullptr);
        engine::Audio::NullBackend().Clear();
        engine::Input::Reset();
        // Process-wide menu state, false when the app starts.
        KUI::PauseManager::isVibrationOn = KUI::PauseManager::isSoundOn = false;
        KUI::PauseManager::opened = false;
        world_ = std::make_unique<engine::World>();
        world_->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        engine::SceneObject& sound = world_->CreateObject("Sound");
        sound.SetActive(false);  // Awake once the set is in, as content would build it
        sound.AddComponent<engine::AudioSource>();
        auto& sm = sound.AddComponent<Korvel::Audio::SoundManager>();
        sm.soundSet = engine::Resources::Load<Korvel::Audio::SoundSet>("KUI/Sounds/KUISounds");
        sound.SetActive(true);
        sounds_ = &sm;
        sound_ = &sound;
    }

    void TearDown() override {
        world_.reset();
        // Every listener undid its subscriptions when its world went.
        EXPECT_FALSE(KUIActions::ShowLevelCompleteAction.HasSubscribers());
        EXPECT_FALSE(KUIActions::AddPointsAction.HasSubscribers());
        EXPECT_FALSE(KUIActions::TutorialShowAction.HasSubscribers());
        EXPECT_FALSE(KUIActions::ClickVibrationAction.HasSubscribers());
        KUIActions::ClearAll();
        engine::Platform::Reset();
        engine::Input::Reset();
    }

    // Makes the facade; its Awake builds the kit at once.
    KUIPrefabManager& Build(std::shared_ptr<KUISettings> settings, bool autoShowLobby = false) {
        engine::SceneObject& o = world_->CreateObject("Kit");
        o.SetActive(false);
        auto& kit = o.AddComponent<KUIPrefabManager>();
        kit.settings = std::move(settings);
        kit.autoShowLobby = autoShowLobby;
        o.SetActive(true);
        return kit;
    }

    // Loads a shipped scene into the world and steps one frame; the load logs no error.
    void LoadSceneWithoutErrors(const std::string& scene) {
        engine::LogCapture log;
        ASSERT_TRUE(engine::LoadScene(*world_, scene));
        Step();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }

    void Step(int frames = 1) { world_->StepFrames(frames, kDt); }
    void StepSeconds(float s) { world_->StepSeconds(s, kDt); }

    // The first object of that name below the "KUI" root (inactive ones included).
    engine::SceneObject* Find(const std::string& name) const {
        engine::SceneObject* root = KitRoot();
        return root ? FindBelow(*root, name) : nullptr;
    }
    engine::SceneObject* KitRoot() const {
        KUIPrefabManager* kit = KUIPrefabManager::Instance();
        return kit && kit->manager() ? kit->manager()->Root() : nullptr;
    }
    static engine::SceneObject* FindBelow(engine::SceneObject& o, const std::string& name) {
        if (o.name == name) return &o;
        for (engine::Transform* c : o.transform().children())
            if (auto* f = FindBelow(c->gameObject(), name)) return f;
        return nullptr;
    }
    template <class T>
    T* Manager() const {
        engine::SceneObject* root = KitRoot();
        return root ? root->GetComponentInChildren<T>(true) : nullptr;
    }

    // A real tap on a button: press and release at its centre, delivered by the event system.
    void Tap(engine::Button& b) {
        auto* rt = b.GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << b.gameObject().name << " has no rectangle";
        Step();  // lay out the canvases
        engine::Input::Script().Tap(rt->screenRect().center());
        Step();
    }

    // Sounds played since the last clear, by clip name without its variant number
    // ("coin_plus_2" is a "coin_plus"); the music loop is left out.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& p : engine::Audio::NullBackend().plays) {
            std::string name = p.clip;
            if (name == "music_loop") continue;
            if (const size_t cut = name.find_last_of('_');
                cut != std::string::npos && cut + 1 < name.size() &&
                name.find_first_not_of("0123456789", cut + 1) == std::string::npos)
                name.erase(cut);
            out.push_back(name);
        }
        return out;
    }

    std::unique_ptr<engine::World> world_;
    Korvel::Audio::SoundManager* sounds_ = nullptr;
    engine::SceneObject* sound_ = nullptr;
    engine::NullHaptics* haptics_ = nullptr;
};

}  // namespace kui_test
