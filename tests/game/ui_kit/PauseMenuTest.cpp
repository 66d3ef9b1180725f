// The pause menu: stored preferences, the sound feature, sprite sets, the open/close state and
// its buttons tapped through the event system.
#include "game/ui_kit/PauseManager.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "game/feedback/VibrationManager.h"
#include "tests/game/ui_kit/KuiTestWorld.h"

namespace kui_test {
namespace {

using KUI::PauseManager;

// Adds shortcuts to the shared kit world for building a menu and reaching its animator and the
// audio source it mutes.
class PauseMenuTest : public KuiWorld {
protected:
    PauseManager& BuildMenu(bool soundsEnable = true) {
        auto s = FullSettings();
        s->soundsEnable = soundsEnable;
        kit_ = &Build(s);
        PauseManager* m = Manager<PauseManager>();
        // EXPECT is used because ASSERT returns without a value and so cannot stand in a function
        // that returns a reference.
        EXPECT_NE(m, nullptr);
        return *m;
    }
    engine::AudioSource& Source() { return *sound_->GetComponent<engine::AudioSource>(); }
    engine::Animator& Anim(PauseManager& m) { return *m.animator; }
    // Null until BuildMenu runs, so tests must build the menu before they call the facade through
    // it.
    KUIPrefabManager* kit_ = nullptr;
};

// Preferences start empty for each test, so this covers the values used when nothing has been
// stored.
TEST_F(PauseMenuTest, FirstRunTurnsEverythingOn) {
    // Muting the source first proves that the menu raised the volume, since a source already at 1
    // would pass without it.
    Source().volume = 0.0f;
    PauseManager& m = BuildMenu();
    EXPECT_TRUE(PauseManager::isVibrationOn);
    EXPECT_TRUE(PauseManager::isSoundOn);
    EXPECT_FALSE(PauseManager::opened);
    EXPECT_FLOAT_EQ(Source().volume, 1.0f) << "unmuted";
    // With the sound feature on the triggers are "open1" and "close1". With it off they are "open"
    // and "close", as the next test shows.
    EXPECT_EQ(m.openTrigger(), "open1");
    EXPECT_EQ(m.closeTrigger(), "close1");
    EXPECT_FALSE(engine::Platform::Prefs().HasKey("vibrationIsON")) << "reading stores nothing";
}

TEST_F(PauseMenuTest, SoundFeatureOffStartsMutedWhateverIsStored) {
    // Stored before the menu is built, because that is when the preferences are read.
    engine::Platform::Prefs().SetInt("KUIisSoundON", 1);
    PauseManager& m = BuildMenu(/*soundsEnable=*/false);
    EXPECT_FALSE(PauseManager::isSoundOn);
    EXPECT_FLOAT_EQ(Source().volume, 0.0f);
    EXPECT_EQ(m.openTrigger(), "open");
    EXPECT_EQ(m.closeTrigger(), "close");
    // A sound click still toggles.
    m.ChangeSoundStatus();
    EXPECT_TRUE(PauseManager::isSoundOn);
    EXPECT_FLOAT_EQ(Source().volume, 1.0f);
    // The fallback of -1 separates a missing key from a stored 0.
    EXPECT_EQ(engine::Platform::Prefs().GetInt("KUIisSoundON", -1), 1);
}

// Only 1 means on, so a stored 2 reads as off just like 0.
TEST_F(PauseMenuTest, StoredValuesOtherThanOneReadAsOff) {
    engine::Platform::Prefs().SetInt("vibrationIsON", 2);
    engine::Platform::Prefs().SetInt("KUIisSoundON", 0);
    PauseManager& m = BuildMenu();
    EXPECT_FALSE(PauseManager::isVibrationOn);
    EXPECT_FALSE(PauseManager::isSoundOn);
    EXPECT_FLOAT_EQ(Source().volume, 0.0f);
    // The 2 was read as off, so one toggle switches vibration on and replaces the stored value
    // with 1.
    m.ChangeVibrationStatus();
    EXPECT_EQ(engine::Platform::Prefs().GetInt("vibrationIsON", -1), 1);
}

TEST_F(PauseMenuTest, ColourPicksTheSpriteSet) {
    using C = KUI::Pause::MENU_COLOR;
    struct Case {
        C color;
        int set;
    };
    // The last case casts 9, which is no named colour, to show that unknown values fall back to
    // set 3 like NULL_.
    for (const Case& c : {Case{C::BLUE, 0}, Case{C::GREEN, 1}, Case{C::GREY, 3}, Case{C::PINK, 2},
                          Case{C::NULL_, 3}, Case{static_cast<C>(9), 3}})
        EXPECT_EQ(PauseManager::ResourcesIndexFor(c.color), c.set) << static_cast<int>(c.color);

    // The chosen set's sprites reach the buttons.
    PauseManager& m = BuildMenu();
    // Every set is replaced by sprites that have no texture but carry their index in the name, so
    // "pauseUP2" can only have come from set 2.
    for (size_t i = 0; i < m.resourcesList.size(); ++i) {
        auto r = std::make_shared<KUI::KUIPauseResources>();
        const std::string n = std::to_string(i);
        auto make = [&](const char* what) {
            return engine::Sprite::Create(nullptr, glm::vec4(0.0f), what + n);
        };
        r->pauseUP = make("pauseUP");
        r->pauseDOWN = make("pauseDOWN");
        r->reloadUP = make("reloadUP");
        r->vibrationON = make("vibrationON");
        r->vibrationOFF = make("vibrationOFF");
        r->soundsON = make("soundsON");
        r->soundsOFF = make("soundsOFF");
        m.resourcesList[i] = r;
    }
    // The menu was already initialised when it was built, so Initialize runs again to apply the
    // replaced sets. PINK maps to set 2.
    m.Initialize(C::PINK, true);
    EXPECT_EQ(m.buttonPause[0]->targetImage()->sprite->name, "pauseUP2");
    EXPECT_EQ(m.buttonRefresh[0]->targetImage()->sprite->name, "reloadUP2");
    EXPECT_EQ(m.buttonVibration[0]->targetImage()->sprite->name, "vibrationON2");
    EXPECT_EQ(m.buttonSounds[0]->targetImage()->sprite->name, "soundsON2");
    // Opening swaps the pause button to its DOWN sprite from the same set.
    m.PauseOpen();
    EXPECT_EQ(m.buttonPause[0]->targetImage()->sprite->name, "pauseDOWN2");
    // Sound starts on because nothing is stored, so a single toggle leads to the OFF sprite.
    m.ChangeSoundStatus();
    EXPECT_EQ(m.buttonSounds[0]->targetImage()->sprite->name, "soundsOFF2");
    // The menu was left open, yet initialising again puts the button back to its UP sprite, now
    // from set 3.
    m.Initialize(C::NULL_, true);
    EXPECT_EQ(m.buttonPause[0]->targetImage()->sprite->name, "pauseUP3");
}

TEST_F(PauseMenuTest, PauseButtonOpensAndClosesThroughTaps) {
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    EXPECT_TRUE(m.animator->gameObject().activeSelf());
    Step();
    // Drops sounds from the set-up so that the list at the end holds only those of the two taps.
    engine::Audio::NullBackend().Clear();
    Tap(*m.buttonPause[0]);
    EXPECT_TRUE(PauseManager::opened);
    EXPECT_EQ(Anim(m).triggerHistory().back(), "open1");
    // The panel's buttons become active only as the drop-in animation plays, so time must pass
    // before they are checked.
    StepSeconds(0.3f);
    ASSERT_TRUE(m.buttonVibration[0]->gameObject().activeInHierarchy()) << "panel dropped in";
    Tap(*m.buttonPause[0]);
    EXPECT_FALSE(PauseManager::opened);
    EXPECT_EQ(Anim(m).triggerHistory().back(), "close1");
    EXPECT_EQ(Played(), (std::vector<std::string>{"bt_small", "bt_small"}));
}

// An open request while the menu is open plays its drop-in again; it must not linger in the
// shipped animator and reopen the panel after the next close.
TEST_F(PauseMenuTest, OpeningAnOpenMenuLeavesItClosableThroughTheShippedAnimator) {
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    engine::SceneObject* panel = Find("Panel");
    ASSERT_NE(panel, nullptr);
    // The second round starts from the closed state the first one left, so a trigger left over
    // from round 0 would show up there as well.
    for (int round = 0; round < 2; ++round) {
        KUIActions::PauseOpenAction.Raise();
        StepSeconds(0.3f);
        KUIActions::PauseOpenAction.Raise();
        // The second request restarts the drop-in, so the animator must be in Open1 a tenth of a
        // second later.
        StepSeconds(0.1f);
        EXPECT_EQ(Anim(m).currentStateName(), "Open1") << round;
        StepSeconds(0.2f);
        EXPECT_TRUE(panel->activeSelf()) << round;
        KUIActions::PauseCloseAction.Raise();
        // Half a second leaves time for a leftover open trigger to fire after the close, which
        // would change the state or bring the panel back.
        StepSeconds(0.5f);
        EXPECT_FALSE(PauseManager::opened) << round;
        EXPECT_EQ(Anim(m).currentStateName(), "Close1") << round;
        EXPECT_FALSE(panel->activeSelf()) << round << ": the menu stays closed";
    }
}

TEST_F(PauseMenuTest, PopupsCloseAnOpenMenuAndLeaveAClosedOneAlone) {
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    // The history may already hold triggers from showing the button, so the test compares its
    // length instead of expecting it to be empty.
    size_t triggers = Anim(m).triggerHistory().size();
    kit_->ShowGameLost();
    kit_->ShowLevelCompleted(1);
    EXPECT_EQ(Anim(m).triggerHistory().size(), triggers) << "closed: nothing happens";
    // From here the menu is open, so each popup in turn must close it. It is opened again in
    // between so that both are tried.
    KUIActions::PauseOpenAction.Raise();
    kit_->ShowGameLost();
    EXPECT_FALSE(PauseManager::opened);
    EXPECT_EQ(Anim(m).triggerHistory().back(), "close1");
    KUIActions::PauseOpenAction.Raise();
    kit_->ShowLevelCompleted(2);
    EXPECT_FALSE(PauseManager::opened);
    EXPECT_EQ(Anim(m).triggerHistory().back(), "close1");
}

TEST_F(PauseMenuTest, RestartClosesTheMenuAndRestartsAfterAFraction) {
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    StepSeconds(0.1f);
    Tap(*m.buttonPause[0]);
    StepSeconds(0.3f);
    // Capture begins just before the restart tap, so the line can only come from that tap.
    engine::LogCapture log;
    Tap(*m.buttonRefresh[0]);
    EXPECT_FALSE(PauseManager::opened);
    EXPECT_EQ(Anim(m).triggerHistory().back(), "close1");
    EXPECT_FALSE(log.Contains("KUI:PAUSE:restart level"));
    StepSeconds(0.1f);
    // The line is absent 0.1 s after the tap and present 0.07 s later, which places the delay
    // between roughly 0.1 and 0.17 s.
    EXPECT_FALSE(log.Contains("KUI:PAUSE:restart level"));
    StepSeconds(0.07f);
    EXPECT_TRUE(log.Contains("KUI:PAUSE:restart level"));
}

// The restart reaches the game: once the menu has closed, the kit asks for the level to start
// over (the game manager listens; see GameManagerTest).
TEST_F(PauseMenuTest, RestartAsksTheGameToStartTheLevelOver) {
    struct Counter {
        int restarts = 0;
        void Restart() { ++restarts; }
    } counter;
    // The connection is declared after the counter and is therefore destroyed before it.
    engine::Connection c = KUIActions::RestartLevelAction.Connect(&counter, &Counter::Restart);
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    StepSeconds(0.1f);
    Tap(*m.buttonPause[0]);
    StepSeconds(0.3f);
    Tap(*m.buttonRefresh[0]);
    // No restart may be requested on the tap itself. The 0.2 s that follow outlast the delay, and
    // exactly one request must have arrived by then.
    EXPECT_EQ(counter.restarts, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(counter.restarts, 1);
}

TEST_F(PauseMenuTest, TwoVibrationTapsStoreOffThenOnAndLeaveTheHapticsWhereTheyWere) {
    // The haptics manager lives on an object of its own outside the kit, so the menu's changes
    // must reach it from there.
    auto& vib = world_->CreateObject("Haptics").AddComponent<VibrationManager>();
    PauseManager& m = BuildMenu();
    kit_->ShowPause();
    Step();
    // The rest depends on starting from on: the taps then store 0 and 1 in turn, and the manager's
    // flag goes off and on with them.
    ASSERT_TRUE(vib.isVibrationOn);
    Tap(*m.buttonPause[0]);
    StepSeconds(0.3f);
    Tap(*m.buttonVibration[0]);
    EXPECT_EQ(engine::Platform::Prefs().GetInt("vibrationIsON", -1), 0);
    EXPECT_FALSE(vib.isVibrationOn);
    // No wait is needed here, because a vibration tap leaves the menu open and its button within
    // reach.
    Tap(*m.buttonVibration[0]);
    EXPECT_EQ(engine::Platform::Prefs().GetInt("vibrationIsON", -1), 1);
    EXPECT_TRUE(vib.isVibrationOn);
    EXPECT_TRUE(PauseManager::isVibrationOn);
}

}  // namespace
}  // namespace kui_test
