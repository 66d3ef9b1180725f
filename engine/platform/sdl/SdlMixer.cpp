#include "engine/platform/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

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
// that says there is no device is ours. Its error handler is set to one that says nothing for the
// probe (stderr itself stays open: the game's other threads write their lines meanwhile). The
// library is the one SDL loads; where it is missing, there is nothing to quiet.
#ifndef __EMSCRIPTEN__
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void AlsaSaysNothing(const char*, int, const char*, int, const char*, ...) {}

class QuietAlsa {
public:
    QuietAlsa() {
        library_ = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (library_)
            set_ = reinterpret_cast<AlsaSetErrorHandler>(
                ::dlsym(library_, "snd_lib_error_set_handler"));
        if (set_) set_(AlsaSaysNothing);
    }
    ~QuietAlsa() {
        if (set_) set_(nullptr);  // ALSA's own handler again, for a device that fails later
        if (library_) ::dlclose(library_);
    }
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
    AlsaSetErrorHandler set_ = nullptr;
};
#endif

bool OpenDevice(std::string& error) {
#ifndef __EMSCRIPTEN__
    QuietAlsa quiet;
#endif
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
    std::unique_ptr<MixerAudio> m = OpenInBackground();
    if (!m->Settle(warning)) return nullptr;
    return m;
}

std::unique_ptr<MixerAudio> MixerAudio::OpenInBackground() {
    std::unique_ptr<MixerAudio> m(new MixerAudio());
#ifdef __EMSCRIPTEN__  // the browser's page has one thread
    m->OpenDevices();
    m->openingEnded_.store(true, std::memory_order_release);
#else
    m->opener_ = std::thread([mixer = m.get()] {
        mixer->OpenDevices();
        SDL_TLSCleanup();  // SDL's error text for this thread
        mixer->openingEnded_.store(true, std::memory_order_release);
    });
#endif
    return m;
}

void MixerAudio::OpenDevices() {
    std::string error;
    if (!OpenDevice(error)) {
        warning_ = "no sound device (" + error + "); sound plays silently";
        // The environment's choice of driver would win over a plain hint.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        if (!OpenDevice(error)) {
            warning_ = "no sound device (" + error + "); the game runs without sound";
            return;
        }
    }
    Mix_Init(MIX_INIT_OGG);
    driver_ = SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "";
    Mix_QuerySpec(&frequency_, &format_, &channelsOut_);
    channels_.resize(static_cast<size_t>(Mix_AllocateChannels(kChannels)));
    deviceOpen_ = true;
}

bool MixerAudio::Settle(std::string& warning) {
    warning.clear();
    if (opener_.joinable()) opener_.join();
    if (!settled_) {
        settled_ = true;
        warning = std::move(warning_);
        std::vector<Kept> kept = std::move(kept_);
        kept_.clear();
        if (deviceOpen_)
            for (const Kept& k : kept) Start(k.play, k.voice);
    }
    return deviceOpen_;
}

MixerAudio::~MixerAudio() {
    if (opener_.joinable()) opener_.join();
    if (!deviceOpen_) return;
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
    if (!settled_) {
        // A full mixer drops its oldest sound for a new one; so does the wait for the device.
        if (kept_.size() >= static_cast<size_t>(kChannels)) kept_.erase(kept_.begin());
        kept_.push_back({play, voice});
    } else {
        Start(play, voice);
    }
    return voice;
}

void MixerAudio::Start(const AudioPlay& play, int voice) {
    if (!play.clipRef || channels_.empty()) return;
    Mix_Chunk* chunk = ChunkFor(play.clipRef);
    if (!chunk) return;
    const int channel = FreeChannel();
    Mix_HaltChannel(channel);
    // The volume goes on before the sound starts, so a muted sound never blips.
    Mix_Volume(channel, MixVolume(play.volume));
    if (Mix_PlayChannel(channel, chunk, play.loop ? -1 : 0) < 0) return;
    channels_[static_cast<size_t>(channel)] = {voice, ++plays_};
    if (paused_) Mix_Pause(channel);
}

int MixerAudio::ChannelOf(int voice) const {
    if (voice <= 0 || !settled_) return -1;  // until then the opener owns the channels
    for (int c = 0; c < static_cast<int>(channels_.size()); ++c)
        if (channels_[static_cast<size_t>(c)].voice == voice) return Mix_Playing(c) ? c : -1;
    return -1;
}

float MixerAudio::ChannelVolume(int channel) const {
    if (channel < 0 || !settled_ || !deviceOpen_) return 0.0f;
    return static_cast<float>(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME;
}

void MixerAudio::Stop(int voice) {
    kept_.erase(std::remove_if(kept_.begin(), kept_.end(),
                               [voice](const Kept& k) { return k.voice == voice; }),
                kept_.end());
    const int c = ChannelOf(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    channels_[static_cast<size_t>(c)].voice = 0;
}

void MixerAudio::SetVolume(int voice, float volume) {
    for (Kept& k : kept_)
        if (k.voice == voice) k.play.volume = volume;
    const int c = ChannelOf(voice);
    if (c >= 0) Mix_Volume(c, MixVolume(volume));
}

void MixerAudio::SetPaused(bool paused) {
    paused_ = paused;
    if (!deviceOpen_ || !settled_) return;  // what is kept starts paused or not as this says
    if (paused)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

}  // namespace engine::sdl
