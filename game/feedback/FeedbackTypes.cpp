#include "game/feedback/FeedbackTypes.h"

#include "engine/TypeInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/AssetTypes.h"
#include "engine/content/Resources.h"
#include "game/feedback/FadeScreenManager.h"
#include "game/feedback/ScreenFadeController.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/SoundManagerButtonsTest.h"
#include "game/feedback/VibrationManager.h"

void RegisterFeedbackTypes() {
    // The sound set names its clips by path; until the engine registers a WAV loader itself,
    // the feedback layer does.
    if (!engine::Resources::HasLoader(".wav"))
        engine::Resources::RegisterLoader(
            ".wav", [](const std::filesystem::path& file, std::string& error) {
                std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::Load(file.string());
                if (!clip) error = "not a readable WAV file";
                return std::shared_ptr<engine::Asset>(clip);
            });
    engine::RegisterAsset<Korvel::Audio::SoundSet>("SoundSet");

    engine::RegisterComponent<Korvel::Audio::SoundManager>("SoundManager");
    engine::RegisterComponent<Korvel::Audio::SoundManagerButtonsTest>("SoundManagerButtonsTest");
    engine::RegisterComponent<VibrationManager>("VibrationManager");
    engine::RegisterComponent<Korvel::FadeScreen::FadeScreenManager>("FadeScreenManager");
    engine::RegisterComponent<Korvel::FadeScreen::ScreenFadeController>("ScreenFadeController");
}
