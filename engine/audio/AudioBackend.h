#pragma once
// Where sources send their sounds. The null backend (default, headless and tests) keeps a list of
// what was played; the SDL mixer backend plays it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip;

struct AudioPlay {
    std::string source;  // name of the source's object
    std::string clip;    // clip name
    std::shared_ptr<AudioClip> clipRef;
    float volume = 1.0f;  // 0-1, after the source volume, the one-shot scale and mute
    bool oneShot = false;
    bool loop = false;
    bool muted = false;
    double time = 0.0;  // real seconds of the world when it started
    int voice = 0;      // id given by the backend
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Returns a voice id (> 0) that Stop can end.
    virtual int Play(const AudioPlay& play) = 0;
    virtual void Stop(int voice) = 0;
    // Changes the volume (0-1) of a voice that may still be sounding; unknown voices are ignored.
    virtual void SetVolume(int voice, float volume) = 0;
};

class NullAudioBackend : public AudioBackend {
public:
    int Play(const AudioPlay& play) override;
    void Stop(int voice) override;
    // Updates the recorded play of that voice, as a device would change what it hears.
    void SetVolume(int voice, float volume) override;

    // Off, the voices are only numbered: the game's own runs without a sound device have nobody
    // to read the record, which would grow for hundreds of levels before reaching its bound.
    bool keepPlays = true;

    std::vector<AudioPlay> plays;  // in order, since the last Clear
    std::vector<int> stopped;      // voices stopped
    void Clear() {
        plays.clear();
        stopped.clear();
    }

private:
    int nextVoice_ = 1;
};

class Audio {
public:
    static AudioBackend& Backend();
    // nullptr restores the null backend. The caller keeps `backend` alive while it is set.
    static void SetBackend(AudioBackend* backend);
    static NullAudioBackend& NullBackend();
};

}  // namespace engine
