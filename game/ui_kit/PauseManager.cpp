/*
 * Turns button clicks into UI actions and reacts to those same actions, so a click and any other
 * code raising the action take the same path. Initialize has to choose the sprite set before any
 * sprite is looked up; it then loads the stored switches and brings the images and the sound
 * manager in line with them. Open, vibration and sound states are static and so shared between
 * instances, while sprite set and trigger names belong to each one. A restart closes the menu
 * first and asks for the new level shortly after.
 */
#include "game/ui_kit/PauseManager.h"

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/feedback/SoundManager.h"
#include "game/ui_kit/KUIActions.h"
#include "game/ui_kit/KUIHelpers.h"

namespace KUI {

bool PauseManager::isVibrationOn = false;
bool PauseManager::isSoundOn = false;
bool PauseManager::opened = false;

namespace {
constexpr const char* kName = "PauseManager";

Korvel::Audio::SoundManager& Sounds() {
    // The instance must exist by the time Initialize or a sound click gets here.
    return *Korvel::Audio::SoundManager::Instance();
}
}  // namespace

void PauseManager::OnEnable() {
    Listen(KUIActions::ShowPauseAction, &PauseManager::ShowLobby);
    Listen(KUIActions::PauseOpenAction, &PauseManager::PauseOpen);
    Listen(KUIActions::PauseCloseAction, &PauseManager::PauseClose);
    Listen(KUIActions::ClickVibrationAction, &PauseManager::ChangeVibrationStatus);
    Listen(KUIActions::ClickSoundsAction, &PauseManager::ChangeSoundStatus);
    Listen(KUIActions::ClickRestartAction, &PauseManager::Restart);
    Listen(KUIActions::ShowLevelCompleteAction, &PauseManager::HideOnShowLevelComplete);
    Listen(KUIActions::ShowLevelLostAction, &PauseManager::PauseClose);
}

void PauseManager::Start() {
    for (auto& b : buttonPause)
        if (auto* button = b.Get())
            button->onClick.AddListener([] {
                // The handler captures nothing: it reads the static flag and raises an action
                // instead of calling this object, so the state changes in PauseOpen and
                // PauseClose.
                if (opened)
                    KUIActions::PauseCloseAction.Raise();
                else
                    KUIActions::PauseOpenAction.Raise();
                PlaySound("BT_small");
            });
    for (auto& b : buttonRefresh)
        if (auto* button = b.Get())
            button->onClick.AddListener([] {
                KUIActions::ClickRestartAction.Raise();
                PlaySound("BT_small");
            });
    for (auto& b : buttonVibration)
        if (auto* button = b.Get())
            button->onClick.AddListener([] {
                KUIActions::ClickVibrationAction.Raise();
                PlaySound("BT_small");
            });
    for (auto& b : buttonSounds)
        if (auto* button = b.Get())
            button->onClick.AddListener([] {
                KUIActions::ClickSoundsAction.Raise();
                PlaySound("BT_small");
            });
}

int PauseManager::ResourcesIndexFor(Pause::MENU_COLOR color) {
    switch (color) {
        case Pause::MENU_COLOR::BLUE:
            return 0;
        case Pause::MENU_COLOR::GREEN:
            return 1;
        case Pause::MENU_COLOR::PINK:
            return 2;  // PINK takes set 2, not 4: the sets are authored in that order
        default:
            return 3;  // GREY, NULL_ and anything else
    }
}

void PauseManager::Initialize(Pause::MENU_COLOR color, bool soundsON) {
    soundsFeature = soundsON;
    indexResourcesToUse = ResourcesIndexFor(color);
    // This only logs and set-up goes on; GetSprite then returns null for every sprite. BLUE needs
    // a list of at least one set, GREY (index 3) one of at least four.
    if (indexResourcesToUse >= static_cast<int>(resourcesList.size()))
        engine::Log::Error(std::string(kName) + ": resourcesList has no sprite set " +
                           std::to_string(indexResourcesToUse) + " (it holds " +
                           std::to_string(resourcesList.size()) + ")");
    // With the sound feature the animator is driven by another pair of triggers than the default
    // "open" and "close", so its controller must know the pair in use.
    if (soundsON) {
        triggerOpen = "open1";
        triggerClose = "close1";
    }
    SetSprites(buttonPause, SPRITE::PAUSE_UP);
    SetSprites(buttonRefresh, SPRITE::RELOAD_UP);

    // A missing preference reads as 1, so vibration is on for a new player.
    isVibrationOn = engine::Platform::Prefs().GetInt("vibrationIsON", 1) == 1;
    SetVibrationButtonImage();
    if (soundsFeature) {
        isSoundOn = engine::Platform::Prefs().GetInt("KUIisSoundON", 1) == 1;
        SetSoundImage();
    } else {
        // The sound feature is off: the game starts silent whatever the stored preference says.
        isSoundOn = false;
        // Mutes directly instead of through SetSoundImage, leaving the sound buttons' images and
        // the stored preference untouched.
        Sounds().Mute();
    }
}

// Returns null when the chosen set is out of range, its slot is empty or the value is not a known
// enumerator; callers must expect that.
std::shared_ptr<engine::Sprite> PauseManager::GetSprite(SPRITE spriteToGet) const {
    if (indexResourcesToUse < 0 || indexResourcesToUse >= static_cast<int>(resourcesList.size()))
        return nullptr;
    const KUIPauseResources* r = resourcesList[static_cast<size_t>(indexResourcesToUse)].get();
    if (!r) return nullptr;
    switch (spriteToGet) {
        case SPRITE::PAUSE_UP:
            return r->pauseUP;
        case SPRITE::PAUSE_DOWN:
            return r->pauseDOWN;
        case SPRITE::VIBRATION_ON:
            return r->vibrationON;
        case SPRITE::VIBRATION_OFF:
            return r->vibrationOFF;
        case SPRITE::RELOAD_UP:
            return r->reloadUP;
        case SPRITE::RELOAD_DOWN:
            return r->reloadDOWN;
        case SPRITE::SOUNDS_ON:
            return r->soundsON;
        case SPRITE::SOUNDS_OFF:
            return r->soundsOFF;
    }
    return nullptr;
}

// Looks the sprite up once and shares it among the buttons. Empty references and buttons without a
// target image are skipped, but a null sprite is still assigned.
void PauseManager::SetSprites(std::vector<engine::Ref<engine::Button>>& buttons, SPRITE sprite) {
    std::shared_ptr<engine::Sprite> s = GetSprite(sprite);
    for (auto& b : buttons)
        if (auto* button = b.Get())
            if (auto* img = button->targetImage()) img->sprite = s;
}

void PauseManager::SetVibrationButtonImage() {
    SetSprites(buttonVibration, isVibrationOn ? SPRITE::VIBRATION_ON : SPRITE::VIBRATION_OFF);
}

// Applies the state as well as the picture, so isSoundOn must be set before the call.
void PauseManager::SetSoundImage() {
    SetSprites(buttonSounds, isSoundOn ? SPRITE::SOUNDS_ON : SPRITE::SOUNDS_OFF);
    if (isSoundOn)
        Sounds().Unmute();
    else
        Sounds().Mute();
}

void PauseManager::ChangeVibrationStatus() {
    isVibrationOn = !isVibrationOn;
    engine::Platform::Prefs().SetInt("vibrationIsON", isVibrationOn ? 1 : 0);
    SetVibrationButtonImage();
}

// Flips, stores, then applies. Turning sound off writes 0, which the next Initialize with the
// sound feature reads as off and mutes again.
void PauseManager::ChangeSoundStatus() {
    isSoundOn = !isSoundOn;
    engine::Platform::Prefs().SetInt("KUIisSoundON", isSoundOn ? 1 : 0);
    SetSoundImage();
}

void PauseManager::ShowLobby() {
    // Clears the shared flag so that the next click on the pause button opens the menu.
    opened = false;
    if (auto* a = animator.Get()) a->gameObject().SetActive(true);
}

void PauseManager::PauseOpen() {
    opened = true;
    SetSprites(buttonPause, SPRITE::PAUSE_DOWN);
    if (auto* a = animator.Get()) a->SetTrigger(triggerOpen);
}

void PauseManager::PauseClose() {
    // Level complete and level lost also end up here, perhaps with the menu shut; returning keeps
    // a close trigger from being set on a menu that is not open.
    if (!opened) return;
    opened = false;
    SetSprites(buttonPause, SPRITE::PAUSE_UP);
    if (auto* a = animator.Get()) a->SetTrigger(triggerClose);
}

// The star count is ignored; the method only fits the action's int argument to PauseClose, which
// takes none.
void PauseManager::HideOnShowLevelComplete(int) {
    PauseClose();
}

void PauseManager::Restart() {
    KUIActions::PauseCloseAction.Raise();
    // The delay gives the closing menu 0.15 seconds before the restart is requested. The method is
    // found by name, so the string must match the one registered in Reflect.
    Invoke("RestartLevel", 0.15f);
}

void PauseManager::RestartLevel() {
    engine::Log::Debug("KUI:PAUSE:restart level");
    KUIActions::RestartLevelAction.Raise();
}

}  // namespace KUI
