/*
 * Registers the sound set asset and the feedback components under the names that content uses for
 * them.
 */
#include "game/feedback/FeedbackTypes.h"

#include "engine/TypeInfo.h"
#include "engine/content/AssetTypes.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/feedback/ScreenFadeController.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/SoundManagerButtonsTest.h"
#include "game/feedback/VibrationManager.h"

void RegisterFeedbackTypes() {
    // The sound set names its clips by path; the .wav loader comes from
    // engine::RegisterEngineTypes().
    engine::RegisterAsset<Korvel::Audio::SoundSet>("SoundSet");

    // Content refers to these strings, so changing one breaks content that still uses the old
    // name, while renaming only the C++ class does not.
    engine::RegisterComponent<Korvel::Audio::SoundManager>("SoundManager");
    engine::RegisterComponent<Korvel::Audio::SoundManagerButtonsTest>("SoundManagerButtonsTest");
    engine::RegisterComponent<VibrationManager>("VibrationManager");
    engine::RegisterComponent<Korvel::FadeScreen::FadeScreenManager>("FadeScreenManager");
    engine::RegisterComponent<Korvel::FadeScreen::ScreenFadeController>("ScreenFadeController");
}
