#pragma once
// The pause menu: a pause button that opens and closes a panel with restart, vibration and sound
// buttons. It owns the player's feedback preferences ("vibrationIsON", "KUIisSoundON") and mutes
// the sound manager to match. Opening it does not stop the game.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/anim/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "game/ui_kit/KUIElements.h"
#include "game/ui_kit/KUIPauseResources.h"

namespace KUI {

class PauseManager : public engine::Component {
public:
    enum class SPRITE : int32_t {
        PAUSE_UP = 0,
        PAUSE_DOWN = 1,
        VIBRATION_ON = 2,
        VIBRATION_OFF = 3,
        RELOAD_UP = 4,
        RELOAD_DOWN = 5,
        SOUNDS_ON = 6,
        SOUNDS_OFF = 7,
    };

    std::vector<std::shared_ptr<KUIPauseResources>> resourcesList;  // at least sets 0-3
    std::vector<engine::Ref<engine::Button>> buttonPause;
    std::vector<engine::Ref<engine::Button>> buttonVibration;
    std::vector<engine::Ref<engine::Button>> buttonRefresh;
    std::vector<engine::Ref<engine::Button>> buttonSounds;
    engine::Ref<engine::Animator> animator;

    // Shared by every menu, false at start.
    static bool isVibrationOn;
    static bool isSoundOn;
    static bool opened;

    void OnEnable() override;
    void Start() override;

    void Initialize(Pause::MENU_COLOR color, bool soundsON);
    void ShowLobby();
    void PauseOpen();
    void PauseClose();
    void HideOnShowLevelComplete(int stars);
    void ChangeVibrationStatus();
    void ChangeSoundStatus();
    void Restart();
    void RestartLevel();
    std::shared_ptr<engine::Sprite> GetSprite(SPRITE spriteToGet) const;
    void SetVibrationButtonImage();
    void SetSoundImage();

    // Sprite set for a menu colour: GREY and anything outside 1-4 take set 3, PINK takes set 2.
    static int ResourcesIndexFor(Pause::MENU_COLOR color);
    int indexResources() const { return indexResourcesToUse; }
    bool soundFeature() const { return soundsFeature; }
    const std::string& openTrigger() const { return triggerOpen; }
    const std::string& closeTrigger() const { return triggerClose; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("resourcesList", &PauseManager::resourcesList);
        t.Field("buttonPause", &PauseManager::buttonPause);
        t.Field("buttonVibration", &PauseManager::buttonVibration);
        t.Field("buttonRefresh", &PauseManager::buttonRefresh);
        t.Field("buttonSounds", &PauseManager::buttonSounds);
        t.Field("animator", &PauseManager::animator);
        t.Method("RestartLevel", &PauseManager::RestartLevel);
    }

private:
    void SetSprites(std::vector<engine::Ref<engine::Button>>& buttons, SPRITE sprite);

    int indexResourcesToUse = 0;
    bool soundsFeature = false;
    std::string triggerOpen = "open";
    std::string triggerClose = "close";
};

}  // namespace KUI
