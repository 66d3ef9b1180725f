#pragma once
// Plays short sound effects by tag: one clip of the tag's element, chosen at random, as a one-shot
// on the object's single audio source, so that effects overlap. Mute and Unmute act on the whole
// source, sounds already playing included.
#include <map>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "engine/audio/AudioSource.h"
#include "game/core/Singleton.h"
#include "game/feedback/SoundSet.h"

namespace Korvel::Audio {

class SoundManager : public Singleton<SoundManager> {
public:
    std::shared_ptr<SoundSet> soundSet;

    void Awake() override;
    void OnEnable() override;

    void PlaySound(const std::string& tag);
    void Mute();
    void Unmute();

    // The element found by the latest lookup (nullptr when it found nothing).
    const SoundsElement* lastElement() const { return _soundsElement; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("soundSet", &SoundManager::soundSet);
        t.Method("PlaySound", &SoundManager::PlaySound);
        t.Method("Mute", &SoundManager::Mute);
        t.Method("Unmute", &SoundManager::Unmute);
    }

private:
    void InitDictionary();
    engine::AudioSource* Source();

    engine::Ref<engine::AudioSource> _audioSource;
    std::map<std::string, SoundsElement> soundsElementDictionary;
    const SoundsElement* _soundsElement = nullptr;
};

}  // namespace Korvel::Audio
