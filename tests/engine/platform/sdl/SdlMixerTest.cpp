// Sound through SDL2_mixer on SDL's dummy driver (real mixing, no device): plays reach channels,
// one-shots overlap, mute and volume reach playing channels, the oldest sound gives way when
// every channel is busy, the background pauses everything, a driver that cannot open falls back,
// and sounds played while the device is still opening start once it is open.
#include "engine/platform/sdl/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

using namespace engine;
using engine::sdl::MixerAudio;

namespace {

std::vector<int> PlayingChannels() {
    std::vector<int> out;
    for (int c = 0; c < MixerAudio::kChannels; ++c)
        if (Mix_Playing(c)) out.push_back(c);
    return out;
}

// Two seconds of a quiet tone, long enough to outlast any check.
std::shared_ptr<AudioClip> LongClip(const std::string& name) {
    std::vector<int16_t> samples(44100 * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i % 100) * 50);
    return AudioClip::FromSamples(std::move(samples), 1, 44100, name);
}

class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::string warning;
        mixer = MixerAudio::Open(warning);
        ASSERT_NE(mixer, nullptr) << warning;
        // Held in the background so that short clips still count as sounding while checked.
        mixer->SetPaused(true);
        Audio::SetBackend(mixer.get());
    }
    void TearDown() override {
        Audio::SetBackend(nullptr);
        mixer.reset();
    }
    std::unique_ptr<MixerAudio> mixer;
};

TEST_F(SdlMixerTest, AShippedClipPlayedByASourceReachesAChannelAndMuteSilencesIt) {
    auto win = AudioClip::Load(std::string(HEXWAY_SOURCE_DIR) + "/content/KUI/Sounds/win.wav");
    ASSERT_NE(win, nullptr);
    World world;
    auto& source = world.CreateObject("Sounds").AddComponent<AudioSource>();
    source.volume = 0.5f;
    world.Step(0.016f);

    source.PlayOneShot(win);
    source.PlayOneShot(win);  // overlaps the first
    const std::vector<int> playing = PlayingChannels();
    ASSERT_EQ(playing.size(), 2u);
    for (int c : playing) {
        EXPECT_NEAR(mixer->ChannelVolume(c), 0.5f, 0.01f);
        EXPECT_TRUE(Mix_Paused(c));
    }
    // Decoded once: both channels play the same converted samples.
    EXPECT_EQ(Mix_GetChunk(playing[0]), Mix_GetChunk(playing[1]));
    ASSERT_NE(Mix_GetChunk(playing[0]), nullptr);
    EXPECT_GT(Mix_GetChunk(playing[0])->alen, 0u);

    source.SetMute(true);
    for (int c : playing) EXPECT_EQ(mixer->ChannelVolume(c), 0.0f) << c;
    source.SetMute(false);
    source.SetVolume(0.25f);
    for (int c : playing) EXPECT_NEAR(mixer->ChannelVolume(c), 0.25f, 0.01f) << c;

    mixer->SetPaused(false);
    for (int c : playing) EXPECT_FALSE(Mix_Paused(c));
}

TEST_F(SdlMixerTest, StopEndsAVoiceAndAFullMixerDropsTheOldestSound) {
    auto clip = LongClip("tone");
    AudioPlay play;
    play.clip = "tone";
    play.clipRef = clip;
    std::vector<int> voices;
    for (int i = 0; i < MixerAudio::kChannels; ++i) voices.push_back(mixer->Play(play));
    EXPECT_EQ(PlayingChannels().size(), static_cast<size_t>(MixerAudio::kChannels));
    const int oldestChannel = mixer->ChannelOf(voices.front());
    ASSERT_GE(oldestChannel, 0);

    const int newest = mixer->Play(play);
    EXPECT_EQ(mixer->ChannelOf(voices.front()), -1);
    EXPECT_EQ(mixer->ChannelOf(newest), oldestChannel);
    EXPECT_GE(mixer->ChannelOf(voices[1]), 0);

    const int second = mixer->ChannelOf(voices[1]);
    mixer->Stop(voices[1]);
    EXPECT_EQ(mixer->ChannelOf(voices[1]), -1);
    EXPECT_FALSE(Mix_Playing(second));
    // Stopping or changing a voice that is gone touches nothing else.
    mixer->Stop(voices.front());
    mixer->SetVolume(voices.front(), 0.0f);
    EXPECT_NEAR(mixer->ChannelVolume(oldestChannel), 1.0f, 0.01f);
}

TEST_F(SdlMixerTest, ALoopingPlayKeepsItsChannelAndAMutedPlayStartsSilent) {
    auto clip = AudioClip::FromSamples(std::vector<int16_t>(64, 1000), 1, 22050, "blip");
    AudioPlay loop;
    loop.clipRef = clip;
    loop.loop = true;
    const int v = mixer->Play(loop);
    mixer->SetPaused(false);
    SDL_Delay(60);  // many times the clip's 3 ms
    EXPECT_GE(mixer->ChannelOf(v), 0);

    AudioPlay muted;
    muted.clipRef = LongClip("quiet");
    muted.volume = 0.0f;
    muted.muted = true;
    const int m = mixer->Play(muted);
    ASSERT_GE(mixer->ChannelOf(m), 0);
    EXPECT_EQ(mixer->ChannelVolume(mixer->ChannelOf(m)), 0.0f);
}

// The device opening on its own thread: what the game plays meanwhile waits for it, with the
// stops, volume changes and pausing made while it waited.
class SdlMixerOpeningTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mixer = MixerAudio::OpenInBackground();
    }
    std::unique_ptr<MixerAudio> mixer;
};

TEST_F(SdlMixerOpeningTest, WhatIsPlayedWhileTheDeviceOpensStartsOnceItIsOpen) {
    AudioPlay music;
    music.clipRef = LongClip("music");
    music.loop = true;
    music.volume = 0.5f;
    AudioPlay tap;
    tap.clipRef = LongClip("tap");
    const int musicVoice = mixer->Play(music);
    const int stopped = mixer->Play(tap);
    const int quieter = mixer->Play(tap);
    EXPECT_GT(musicVoice, 0);
    EXPECT_NE(stopped, musicVoice);
    EXPECT_NE(quieter, stopped);
    mixer->Stop(stopped);
    mixer->SetVolume(quieter, 0.25f);
    mixer->SetPaused(true);                       // in the background before the device opened
    EXPECT_EQ(mixer->ChannelOf(musicVoice), -1);  // kept, not sounding yet

    std::string warning;
    ASSERT_TRUE(mixer->Settle(warning));
    EXPECT_EQ(warning, "");
    const int musicChannel = mixer->ChannelOf(musicVoice);
    const int quieterChannel = mixer->ChannelOf(quieter);
    ASSERT_GE(musicChannel, 0);
    ASSERT_GE(quieterChannel, 0);
    EXPECT_EQ(mixer->ChannelOf(stopped), -1);
    EXPECT_EQ(PlayingChannels().size(), 2u);
    EXPECT_NEAR(mixer->ChannelVolume(musicChannel), 0.5f, 0.01f);
    EXPECT_NEAR(mixer->ChannelVolume(quieterChannel), 0.25f, 0.01f);
    EXPECT_TRUE(Mix_Paused(musicChannel));
    EXPECT_TRUE(Mix_Paused(quieterChannel));

    // From here on a play reaches the device at once.
    const int later = mixer->Play(tap);
    EXPECT_GE(mixer->ChannelOf(later), 0);
}

TEST_F(SdlMixerOpeningTest, MoreSoundsThanChannelsWhileOpeningKeepTheNewest) {
    AudioPlay tone;
    tone.clipRef = LongClip("tone");
    std::vector<int> voices;
    for (int i = 0; i < MixerAudio::kChannels + 2; ++i) voices.push_back(mixer->Play(tone));
    mixer->SetPaused(true);
    std::string warning;
    ASSERT_TRUE(mixer->Settle(warning));
    EXPECT_EQ(mixer->ChannelOf(voices[0]), -1);
    EXPECT_EQ(mixer->ChannelOf(voices[1]), -1);
    for (size_t i = 2; i < voices.size(); ++i) EXPECT_GE(mixer->ChannelOf(voices[i]), 0) << i;
    EXPECT_EQ(PlayingChannels().size(), static_cast<size_t>(MixerAudio::kChannels));
}

TEST(SdlMixerOpenTest, ADriverThatCannotOpenFallsBackToTheSilentDriverWithAWarning) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    const std::string saved = was ? was : "";
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string warning;
    auto mixer = MixerAudio::Open(warning);
    if (was)
        ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(warning.find("no sound device"), std::string::npos) << warning;
    EXPECT_NE(warning.find("no-such-driver"), std::string::npos) << warning;
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(mixer->driver(), "dummy");
    // The warning is told once, however often the opening is waited for.
    EXPECT_TRUE(mixer->Settle(warning));
    EXPECT_EQ(warning, "");
}

}  // namespace
