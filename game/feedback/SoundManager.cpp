#include "game/feedback/SoundManager.h"

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "game/presentation/CosmeticRandom.h"

namespace Korvel::Audio {

void SoundManager::Awake() {
    _audioSource = GetComponent<engine::AudioSource>();
    InitDictionary();
}

void SoundManager::OnEnable() {
    if (!soundSet) return;
    Listen(soundSet->ObjectChangedEvt, [this] { InitDictionary(); });
}

void SoundManager::InitDictionary() {
    soundsElementDictionary.clear();
    _soundsElement = nullptr;
    if (!soundSet) {
        engine::Log::Error("[SoundManager] " + gameObject().name + " has no sound set");
        return;
    }
    for (const SoundsElement& e : soundSet->soundsElements) {
        if (e.tag.empty()) {
            engine::Log::Error("[SoundManager] sound set \"" + soundSet->path +
                               "\" has an element without a tag; it is skipped");
            continue;
        }
        if (!soundsElementDictionary.emplace(e.tag, e).second)
            engine::Log::Error("[SoundManager] sound set \"" + soundSet->path + "\" holds tag [" +
                               e.tag + "] twice; the first is kept");
    }
}

engine::AudioSource* SoundManager::Source() {
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (!_audioSource) {
        // A manager made on first use has no authored source; give it one so it can play.
        _audioSource = &gameObject().AddComponent<engine::AudioSource>();
    }
    return _audioSource.Get();
}

void SoundManager::PlaySound(const std::string& tag) {
    _soundsElement = nullptr;
    auto it = soundsElementDictionary.find(tag);
    if (it != soundsElementDictionary.end()) _soundsElement = &it->second;
    if (!_soundsElement) {
        engine::Log::Error("[SoundManager] Tag [" + tag + "] not found!");
        return;
    }
    const auto& clips = _soundsElement->clips;
    if (clips.empty()) {
        engine::Log::Error("[SoundManager] Tag [" + tag + "] has no clips");
        return;
    }
    // The variant is a matter of taste, drawn apart from the race's draws: a tile's knock or a
    // button's click never shifts where an opponent runs.
    const auto& clip =
        clips[static_cast<size_t>(CosmeticRandom::Index(static_cast<int>(clips.size())))];
    if (!clip) {
        engine::Log::Error("[SoundManager] Tag [" + tag + "] has a missing clip");
        return;
    }
    Source()->PlayOneShot(clip, 1.0f);
}

// Applies to sounds already playing as well as to the next ones.
void SoundManager::Mute() {
    Source()->SetVolume(0.0f);
}

void SoundManager::Unmute() {
    Source()->SetVolume(1.0f);
}

}  // namespace Korvel::Audio
