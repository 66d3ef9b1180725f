#pragma once
// Plays clips at its object: one main clip (Play/Stop, optionally looping) and any number of
// overlapping one-shots. Volume 0-1; a muted source still plays, silently, so that unmuting
// mid-sound behaves as on the device.
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool mute = false;
    bool loop = false;
    bool playOnAwake = false;  // plays `clip` whenever its object is switched on

    void Play();
    void Stop();
    // Overlaps whatever plays; volume = source volume x `volumeScale` (clamped to 0-1).
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // The main clip is playing (looping, or within its length in real time; a clip of unknown
    // length counts as playing until stopped).
    bool isPlaying() const;
    // Sets `volume` and applies it at once to what is still sounding. Writing `volume` or `mute`
    // directly reaches sounding voices at this source's next Update.
    void SetVolume(float v);
    void SetMute(bool m);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("clip", &AudioSource::clip);
        t.Field("volume", &AudioSource::volume);
        t.Field("mute", &AudioSource::mute);
        t.Field("loop", &AudioSource::loop);
        t.Field("playOnAwake", &AudioSource::playOnAwake);
        t.Method("Play", &AudioSource::Play);
        t.Method("Stop", &AudioSource::Stop);
    }

private:
    struct LiveVoice {
        int id;
        float scale;  // one-shot scale (1 for the main clip)
        double ends;  // real time it stops sounding; infinity while looping
    };
    double Now() const;
    float Effective(float scale) const;
    void ApplyVolume();
    void Track(int id, float scale, const std::shared_ptr<AudioClip>& c, bool looping);
    std::vector<LiveVoice> voices_;
    float appliedVolume_ = 1.0f;
    bool appliedMute_ = false;
    int voice_ = 0;
    double started_ = 0.0;
    float playingLength_ = 0.0f;
};

}  // namespace engine
