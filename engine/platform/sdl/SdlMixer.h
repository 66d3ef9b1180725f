#pragma once
// Sound through SDL2_mixer: every clip decoded once into the device's format, one mixer channel
// per sounding voice, a fixed number of channels with the oldest sound dropped for a new one,
// volume changes reaching sounds that are still playing, everything paused in the background.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudio : public AudioBackend {
public:
    // Sounds at once; the game rarely has more than a handful overlapping.
    static constexpr int kChannels = 16;

    // Opens the sound device. When it does not open, `warning` says why and SDL's dummy driver
    // (silent, in real time) is tried instead; nullptr when neither opens.
    static std::unique_ptr<MixerAudio> Open(std::string& warning);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int Play(const AudioPlay& play) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    void SetPaused(bool paused);
    // The mixer channel a voice is sounding on, -1 when it has finished, was stopped or dropped.
    int ChannelOf(int voice) const;
    // 0-1, as the mixer applies it.
    float ChannelVolume(int channel) const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...).
    const std::string& driver() const { return driver_; }

private:
    MixerAudio() = default;
    struct Decoded {
        Mix_Chunk* chunk = nullptr;
        std::vector<uint8_t> pcm;  // the samples of a clip decoded here, owned for the chunk
    };
    struct Channel {
        int voice = 0;
        uint64_t started = 0;  // play counter when it began (the oldest is dropped first)
    };
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int FreeChannel() const;

    // Clips stay alive while their chunk may be playing.
    std::map<std::shared_ptr<AudioClip>, Decoded> decoded_;
    std::vector<Channel> channels_;
    std::string driver_;
    int frequency_ = 0, channelsOut_ = 0;
    uint16_t format_ = 0;
    int nextVoice_ = 1;
    uint64_t plays_ = 0;
    bool paused_ = false;
};

}  // namespace engine::sdl
