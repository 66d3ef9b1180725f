/*
 * Builds WAV files in memory, byte by byte, and checks what the clip parser and loader make of
 * them, including the error line for each malformed one. The source tests then play a short silent
 * clip in a World and read back the records the null backend keeps in plays and stopped. That
 * backend is reached through a shared reference, so the fixture empties it before each test.
 * Sounds end only as the World is stepped, so the number and size of the steps decide what is
 * still playing.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioBackend.h"

using namespace engine;

namespace {

// A RIFF/WAVE file with one fmt chunk and one data chunk.
std::vector<uint8_t> Wav(int format, int channels, int rate, int bits,
                         const std::vector<uint8_t>& data) {
    std::vector<uint8_t> b;
    // Low byte first, as RIFF requires: 100 is written as 64 00 00 00 in hex.
    auto u32 = [&b](uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&b](uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    };
    auto tag = [&b](const char* t) { b.insert(b.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the fmt chunk and 8 for
    // the data header make 36, plus the samples.
    u32(static_cast<uint32_t>(36 + data.size()));
    tag("WAVE");
    tag("fmt ");
    u32(16);
    u16(static_cast<uint16_t>(format));
    u16(static_cast<uint16_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint16_t>(channels * bits / 8));
    u16(static_cast<uint16_t>(bits));
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

TEST(AudioClipTest, DecodesTheWavSampleFormats) {
    float half = 0.5f;
    std::vector<uint8_t> f(4);
    std::memcpy(f.data(), &half, 4);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        int channels;
        int frames;
        int16_t first;
    };
    // Expected first samples: bytes 34 12 are little-endian 0x1234; 8-bit data is unsigned, so
    // 0x80 is silence; 24-bit 0x800000 keeps its top 16 bits, -32768; float 0.5 times 32767 is
    // 16383.5, cut to 16383.
    const Case cases[] = {
        {"pcm16 mono", Wav(1, 1, 100, 16, {0x34, 0x12, 0xff, 0xff}), 1, 2, 0x1234},
        {"pcm8 stereo", Wav(1, 2, 100, 8, {0x80, 0xff, 0x00, 0x80}), 2, 2, 0},
        {"pcm24 mono", Wav(1, 1, 100, 24, {0x00, 0x00, 0x80}), 1, 1, -32768},
        {"float mono", Wav(3, 1, 100, 32, f), 1, 1, 16383},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::ParseWav(c.file, "sounds/x.wav");
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, 100);
        // Samples are interleaved, so the stereo case holds 2 frames x 2 channels = 4 values.
        EXPECT_EQ(clip->samples.size(), static_cast<size_t>(c.frames * c.channels));
        EXPECT_EQ(clip->samples[0], c.first);
        EXPECT_FLOAT_EQ(clip->length(), c.frames / 100.0f);
        EXPECT_EQ(clip->name, "x");
    }
    auto eight = AudioClip::ParseWav(Wav(1, 2, 100, 8, {0x80, 0xff, 0x00, 0x80}), "a.wav");
    // Centred on 128 and then scaled by 256: 0xff gives 127 * 256 = 32512, and 0x00 gives -128 *
    // 256 = -32768.
    EXPECT_EQ(eight->samples[1], 127 << 8);
    EXPECT_EQ(eight->samples[2], -32768);
}

TEST(AudioClipTest, BadFilesAreOneErrorLineNamingTheFile) {
    std::vector<uint8_t> truncatedFmt = Wav(1, 1, 100, 16, {0, 0});
    // The fmt body spans bytes 20 to 36, so 30 bytes leave 10 of the 16 its header promises.
    truncatedFmt.resize(30);
    std::vector<uint8_t> noData = Wav(1, 1, 100, 16, {});
    // Cutting at 36 drops the data chunk with its header, unlike the last case below, whose chunk
    // exists but holds less than one 2-byte frame.
    noData.resize(36);
    struct Case {
        const char* name;
        std::vector<uint8_t> file;
        const char* why;
    };
    const Case cases[] = {
        {"empty", {}, "RIFF"},
        {"not riff", std::vector<uint8_t>(64, 'x'), "RIFF"},
        {"cut fmt", truncatedFmt, "past the end"},
        {"no data", noData, "no data"},
        {"adpcm", Wav(2, 1, 100, 4, {1, 2}), "format 2"},
        {"no channels", Wav(1, 0, 100, 16, {1, 2}), "channel"},
        {"zero rate", Wav(1, 1, 0, 16, {1, 2}), "sample rate"},
        {"one byte of 16-bit", Wav(1, 1, 100, 16, {1}), "no samples"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture capture;
        EXPECT_EQ(AudioClip::ParseWav(c.file, "sounds/bad.wav"), nullptr);
        ASSERT_EQ(capture.Count(LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains("sounds/bad.wav"));
        EXPECT_TRUE(capture.Contains(c.why)) << capture.Lines()[0].text;
    }
}

TEST(AudioClipTest, LoadReadsWavFilesAndKeepsOggByPath) {
    const std::string dir = ::testing::TempDir();
    const std::string wav = dir + "/hexway_click.wav";
    {
        // 1600 bytes are 800 16-bit frames, 0.1 s at 8000 Hz. The inner scope closes the stream,
        // so the bytes are on disk before Load.
        const auto bytes = Wav(1, 1, 8000, 16, std::vector<uint8_t>(1600, 0));
        std::ofstream out(wav, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    auto clip = AudioClip::Load(wav);
    ASSERT_NE(clip, nullptr);
    EXPECT_FLOAT_EQ(clip->length(), 0.1f);
    EXPECT_EQ(clip->path, wav);
    std::remove(wav.c_str());

    // Four bytes are no playable stream, so Load can only succeed here by leaving the file
    // undecoded.
    const std::string ogg = dir + "/hexway_music.ogg";
    { std::ofstream(ogg, std::ios::binary) << "OggS"; }
    auto music = AudioClip::Load(ogg);
    ASSERT_NE(music, nullptr);
    EXPECT_FALSE(music->decoded());
    std::remove(ogg.c_str());

    LogCapture capture;
    EXPECT_EQ(AudioClip::Load(dir + "/missing.wav"), nullptr);
    EXPECT_TRUE(capture.Contains("missing.wav"));
    EXPECT_EQ(AudioClip::Load(dir + "/notes.txt"), nullptr);
    EXPECT_TRUE(capture.Contains("notes.txt"));
}

class AudioSourceTest : public ::testing::Test {
protected:
    // Records left by an earlier test would shift the plays indices used below.
    void SetUp() override { backend.Clear(); }
    NullAudioBackend& backend = Audio::NullBackend();
    World world;
    SceneObject& obj = world.CreateObject("SoundManager");
    AudioSource& source = obj.AddComponent<AudioSource>();
    std::shared_ptr<AudioClip> coin =
        AudioClip::FromSamples(std::vector<int16_t>(4410, 0), 1, 44100, "coin+");  // 0.1 s
};

// Source volume times shot scale: 0.5 * 1, 0.5 * 0.5, and 0.5 * 4 = 2 cut to 1. Clamping the scale
// alone would give 0.5 for the third.
TEST_F(AudioSourceTest, OneShotsAreRecordedWithTheirVolume) {
    source.volume = 0.5f;
    source.PlayOneShot(coin);
    source.PlayOneShot(coin, 0.5f);
    source.PlayOneShot(coin, 4.0f);  // clamped
    source.PlayOneShot(nullptr);     // nothing to play: nothing recorded
    ASSERT_EQ(backend.plays.size(), 3u);
    EXPECT_EQ(backend.plays[0].clip, "coin+");
    EXPECT_EQ(backend.plays[0].source, "SoundManager");
    EXPECT_TRUE(backend.plays[0].oneShot);
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(backend.plays[1].volume, 0.25f);
    EXPECT_FLOAT_EQ(backend.plays[2].volume, 1.0f);

    // A muted shot is still recorded, at volume 0; one from an inactive object is not, so the
    // count stays at 4.
    source.mute = true;
    source.PlayOneShot(coin);
    ASSERT_EQ(backend.plays.size(), 4u);
    EXPECT_TRUE(backend.plays[3].muted);
    EXPECT_FLOAT_EQ(backend.plays[3].volume, 0.0f);

    obj.SetActive(false);
    source.PlayOneShot(coin);
    EXPECT_EQ(backend.plays.size(), 4u);
}

// Muting or turning down a source changes what is still sounding, not only what starts later;
// a sound that has finished is left alone.
TEST_F(AudioSourceTest, VolumeAndMuteReachSoundsStillPlaying) {
    source.PlayOneShot(coin, 0.5f);  // 0.1 s long
    // The voice keeps its own 0.5 scale, so the new source volume gives 0.5 * 0.5 at once, without
    // a Step.
    source.SetVolume(0.5f);
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.25f);
    source.mute = true;  // a plain field write reaches the voice at the next Update
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.25f);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(backend.plays[0].muted);
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.0f);
    // About 0.24 s have now passed. Were the 0.1 s voice still tracked, unmuting would bring its
    // volume back to 0.25.
    world.StepFrames(10, 0.02f);  // the coin has finished
    source.SetMute(false);
    EXPECT_FLOAT_EQ(backend.plays[0].volume, 0.0f);
}

TEST_F(AudioSourceTest, PlayRunsForTheClipsLengthInRealTime) {
    source.clip = coin;
    source.Play();
    ASSERT_EQ(backend.plays.size(), 1u);
    EXPECT_FALSE(backend.plays[0].oneShot);
    EXPECT_TRUE(source.isPlaying());
    world.time().timeScale = 0.0f;  // real time still runs
    // Two steps reach 0.08 s, short of the clip's 0.1 s; the third passes it at 0.12 s.
    world.StepFrames(2, 0.04f);
    EXPECT_TRUE(source.isPlaying());
    world.StepFrames(1, 0.04f);
    EXPECT_FALSE(source.isPlaying());

    source.loop = true;
    source.Play();
    world.StepFrames(10, 0.04f);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(backend.stopped.empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndSwitchingOffStops) {
    SceneObject& music = world.CreateObject("music");
    // Inactive while the component is added, so playOnAwake and the clip are set before activation
    // starts the sound.
    music.SetActive(false);
    auto& s = music.AddComponent<AudioSource>();
    s.clip = coin;
    s.loop = true;
    s.playOnAwake = true;
    music.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    ASSERT_EQ(backend.plays.size(), 1u);
    EXPECT_TRUE(backend.plays[0].loop);
    music.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
