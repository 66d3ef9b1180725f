#pragma once
// Sound through SDL2_mixer: every clip decoded once into the device's format, one mixer channel
// per sounding voice, a fixed number of channels with the oldest sound dropped for a new one,
// volume changes reaching sounds that are still playing, everything paused in the background.
// The device may open on a thread of its own while the game starts; what the game plays meanwhile
// is kept and starts once the device is open.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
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
    // Starts opening the sound device as Open does, on a thread of its own (in the browser, at
    // once), and returns without waiting: a probe that finds no device takes up to a tenth of a
    // second, for SDL to stop the device watcher it started. Until Settle, whatever is played is
    // numbered and kept (the newest kChannels, as a full mixer keeps them), and stops, volume
    // changes and pausing apply to what is kept. Meanwhile the caller starts or stops no SDL
    // subsystem and neither sets nor reads SDL hints (reading the window's events reads them).
    static std::unique_ptr<MixerAudio> OpenInBackground();
    // Waits for the opening to end, then starts what was kept. False when no device opened: what
    // was kept is dropped and every later play only numbered. `warning` says, on the first call
    // only, why the device asked for did not open; it stays empty otherwise.
    bool Settle(std::string& warning);
    // True while the opening goes on (Settle would wait for it).
    bool Opening() const { return !openingEnded_.load(std::memory_order_acquire); }
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    int Play(const AudioPlay& play) override;
    void Stop(int voice) override;
    void SetVolume(int voice, float volume) override;

    void SetPaused(bool paused);
    // The mixer channel a voice is sounding on, -1 when it has finished, was stopped or dropped,
    // or is kept for a device still opening.
    int ChannelOf(int voice) const;
    // 0-1, as the mixer applies it.
    float ChannelVolume(int channel) const;
    // The SDL audio driver in use ("pulseaudio", "alsa", "dummy", ...), once settled.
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
    struct Kept {
        AudioPlay play;
        int voice = 0;
    };
    // On the opening thread: the device, its format and channels, or why there are none.
    void OpenDevices();
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
    int FreeChannel() const;
    // Starts `play` as `voice` on the open device.
    void Start(const AudioPlay& play, int voice);

    std::thread opener_;                     // runs OpenDevices; joined by Settle
    bool settled_ = false;                   // Settle has run: plays reach the device (if any)
    bool deviceOpen_ = false;                // written by the opener, read once it has been joined
    std::atomic<bool> openingEnded_{false};  // the opener's last word
    std::string warning_;                    // the opener's warning, handed out once
    std::vector<Kept> kept_;                 // played before Settle, oldest first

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
