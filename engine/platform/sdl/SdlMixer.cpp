#include "engine/platform/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"

namespace engine::sdl {

namespace {
constexpr int kFrequency = 48000;  // Hz
constexpr int kOutputChannels = 2;
// Frames per device buffer: about 21 ms at 48 kHz, short enough that a tap's click is heard on
// the tap.
constexpr int kBufferFrames = 1024;

// ALSA's library writes its own lines to stderr while SDL probes for a device; the one warning
// that says there is no device is ours.
class QuietStderr {
public:
    QuietStderr() {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};

bool OpenDevice(std::string& error) {
    QuietStderr quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kOutputChannels, kBufferFrames) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}
}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string& warning) {
    warning.clear();
    std::string error;
    if (!OpenDevice(error)) {
        warning = "no sound device (" + error + "); sound plays silently";
        // The environment's choice of driver would win over a plain hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(error)) {
            warning = "no sound device (" + error + "); the game runs without sound";
            return nullptr;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    std::unique_ptr<MixerAudio> m(new MixerAudio());
    m->driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Mix_QuerySpec(&m->frequency_, &m->format_, &m->channelsOut_);
    m->channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
    return m;
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    for (auto& [clip, d] : decoded_) Mix_FreeChunk(d.chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = decoded_.find(clip); it != decoded_.end()) return it->second.chunk;
    Decoded d;
    if (clip->decoded()) {
        // 16-bit samples at the clip's rate and channel count, converted once to the device's.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels),
                              clip->frequency, format_, static_cast<Uint8>(channelsOut_),
                              frequency_) < 0) {
            Log::Warning("sound \"" + clip->name + "\" cannot be converted: " + SDL_GetError());
            decoded_[clip] = d;
            return nullptr;
        }
        const size_t bytes = clip->samples.size() * sizeof(int16_t);
        d.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
        std::memcpy(d.pcm.data(), clip->samples.data(), bytes);
        cvt.buf = d.pcm.data();
        cvt.len = static_cast<int>(bytes);
        cvt.len_cvt = cvt.len;
        if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) {
            Log::Warning("sound \"" + clip->name + "\" cannot be converted: " + SDL_GetError());
            decoded_[clip] = Decoded();
            return nullptr;
        }
        d.pcm.resize(static_cast<size_t>(cvt.len_cvt));
        d.chunk = Mix_QuickLoad_RAW(d.pcm.data(), static_cast<Uint32>(d.pcm.size()));
    } else {
        d.chunk = Mix_LoadWAV(clip->path.c_str());
        if (!d.chunk) Log::Warning(clip->path + ": cannot be decoded: " + Mix_GetError());
    }
    Mix_Chunk* chunk = d.chunk;
    decoded_[clip] = std::move(d);
    return chunk;
}

int MixerAudio::FreeChannel() const {
    int oldest = 0;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c) {
        if (!Mix_Playing(c)) return c;
        if (channels_[static_cast<size_t>(c)].started <
            channels_[static_cast<size_t>(oldest)].started)
            oldest = c;
    }
    return oldest;
}

int MixerAudio::Play(const AudioPlay& play) {
    const int voice = nextVoice_++;
    if (!play.clipRef || channels_.empty()) return voice;
    Mix_Chunk* chunk = ChunkFor(play.clipRef);
    if (!chunk) return voice;
    const int channel = FreeChannel();
    Mix_HaltChannel(channel);
    // The volume goes on before the sound starts, so a muted sound never blips.
    Mix_Volume(channel, MixVolume(play.volume));
    if (Mix_PlayChannel(channel, chunk, play.loop ? -1 : 0) < 0) return voice;
    channels_[static_cast<size_t>(channel)] = {voice, ++plays_};
    if (paused_) Mix_Pause(channel);
    return voice;
}

int MixerAudio::ChannelOf(int voice) const {
    if (voice <= 0) return -1;
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[static_cast<size_t>(c)].voice == voice) return Mix_Playing(c) ? c : -1;
    return -1;
}

float MixerAudio::ChannelVolume(int channel) const {
    if (channel < 0) return 0.0f;
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void MixerAudio::Stop(int voice) {
    const int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channels_[static_cast<size_t>(c)].voice = 0;
}

void MixerAudio::SetVolume(int voice, float volume) {
    const int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(volume));
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine::sdl
