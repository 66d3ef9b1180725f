/*
 * Numbers voices and routes sounds to the installed backend, or to a shared recording one when
 * none is set. Ids start at 1, so callers can use 0 for no voice.
 */
#include "engine/audio/AudioBackend.h"

namespace engine {

namespace {
// Headless runs can last thousands of levels; the record keeps the most recent plays.
constexpr size_t kMaxKept = 4096;
AudioBackend* g_backend = nullptr;
}  // namespace

int NullAudioBackend::Play(const AudioPlay& play) {
    if (!keepPlays) return nextVoice_++;
    // At 4096 entries the oldest 2048 go in one move, so the shift of the whole vector is paid
    // once per 2048 plays and not on each.
    if (plays.size() >= kMaxKept) plays.erase(plays.begin(), plays.begin() + kMaxKept / 2);
    plays.push_back(play);
    plays.back().voice = nextVoice_;
    return nextVoice_++;
}

void NullAudioBackend::SetVolume(int voice, float volume) {
    for (auto it = plays.rbegin(); it != plays.rend(); ++it) {
        if (it->voice != voice) continue;
        it->volume = volume;
        it->muted = volume <= 0.0f;
        return;
    }
}

void NullAudioBackend::Stop(int voice) {
    if (!keepPlays) return;
    if (stopped.size() >= kMaxKept) stopped.erase(stopped.begin(), stopped.begin() + kMaxKept / 2);
    stopped.push_back(voice);
}

NullAudioBackend& Audio::NullBackend() {
    static NullAudioBackend b;
    return b;
}

AudioBackend& Audio::Backend() {
    return g_backend ? *g_backend : NullBackend();
}

void Audio::SetBackend(AudioBackend* backend) {
    g_backend = backend;
}

}  // namespace engine
