#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/World.h"
#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {
float Clamp01(float v) {
    return std::max(0.0f, std::min(1.0f, v));
}
}  // namespace

double AudioSource::Now() const {
    return world().time().unscaledTime;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    Stop();
    AudioPlay p;
    p.source = gameObject().name;
    p.clip = clip->name;
    p.clipRef = clip;
    p.muted = mute;
    p.volume = mute ? 0.0f : Clamp01(volume);
    p.loop = loop;
    p.time = Now();
    voice_ = Audio::Backend().Play(p);
    started_ = p.time;
    playingLength_ = clip->length();
}

void AudioSource::Stop() {
    if (voice_ > 0) Audio::Backend().Stop(voice_);
    voice_ = 0;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    AudioPlay p;
    p.source = gameObject().name;
    p.clip = oneShot->name;
    p.clipRef = oneShot;
    p.muted = mute;
    p.volume = mute ? 0.0f : Clamp01(Clamp01(volume) * volumeScale);
    p.oneShot = true;
    p.time = Now();
    Audio::Backend().Play(p);
}

bool AudioSource::isPlaying() const {
    if (voice_ <= 0) return false;
    if (loop || playingLength_ <= 0.0f) return true;
    return Now() - started_ < static_cast<double>(playingLength_);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
