/*
 * Starts and stops sounds for one object through the current audio backend and remembers which
 * voices may still be sounding. Play and PlayOneShot fill an AudioPlay, pass it on and give the
 * returned id to Track; ApplyVolume later uses that list to send new levels. The main clip also
 * has its own id, start time and length, from which isPlaying answers without asking the backend.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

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

float AudioSource::Effective(float scale) const {
    // Volume is clamped before the scale is applied: volume 2 with scale 0.5 gives 0.5, not 1.
    return mute ? 0.0f : Clamp01(Clamp01(volume) * scale);
}

void AudioSource::Track(int id, float scale, const std::shared_ptr<AudioClip>& c, bool looping) {
    const double now = Now();
    // Ended voices are dropped on each new sound, which keeps the list from growing with every
    // one-shot.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [now](const LiveVoice& v) { return v.ends <= now; }),
                  voices_.end());
    const float length = c ? c->length() : 0.0f;
    // A clip of unknown length is treated as sounding for a while rather than not at all.
    const double ends = looping ? INFINITY : now + (length > 0.0f ? length : 10.0);
    voices_.push_back({id, scale, ends});
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::ApplyVolume() {
    appliedVolume_ = volume;
    appliedMute_ = mute;
    const double now = Now();
    for (const LiveVoice& v : voices_)
        if (v.ends > now) Audio::Backend().SetVolume(v.id, Effective(v.scale));
}

void AudioSource::SetVolume(float v) {
    volume = v;
    ApplyVolume();
}

void AudioSource::SetMute(bool m) {
    mute = m;
    ApplyVolume();
}

void AudioSource::Update() {
    if (volume != appliedVolume_ || mute != appliedMute_) ApplyVolume();
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !clip) return;
    // Ends the previous main voice first, since voice_ can hold just one id.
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
    Track(voice_, 1.0f, clip, loop);
    started_ = p.time;
    // Copied at the start, so assigning another clip later does not change when this one ends.
    playingLength_ = clip->length();
}

void AudioSource::Stop() {
    if (voice_ > 0) Audio::Backend().Stop(voice_);
    const int stopped = voice_;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [stopped](const LiveVoice& v) { return v.id == stopped; }),
                  voices_.end());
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
    Track(Audio::Backend().Play(p), volumeScale, oneShot, false);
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
    // Ends the main clip alone; one-shots already started are left to finish.
    Stop();
}

}  // namespace engine
