/*
 * Turns sound files and raw samples into clips. Load chooses by extension: a WAV is read whole and
 * handed to ParseWav, which walks the chunks, checks the format and converts to interleaved 16-bit
 * samples, while an Ogg file has its first four bytes checked and is kept as a path without
 * samples. The overloads that take an error string do the work; the ones without it call them and
 * log the text. Bad input gives a null pointer, so callers must test the result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace engine {

namespace {

// Assembles the value byte by byte, so it reads little-endian data the same on any host and p
// needs no alignment.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Drops the folders and just the last extension: "sounds/door.open.wav" gives "door.open".
std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string n = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = n.find_last_of('.');
    return dot == std::string::npos ? n : n.substr(0, dot);
}

// Lowers the case of s but not of tail, so tail must be passed in lower case.
bool EndsWith(const std::string& s, const std::string& tail) {
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + i])) != tail[i])
            return false;
    return true;
}

}  // namespace

float AudioClip::length() const {
    if (channels <= 0 || frequency <= 0) return 0.0f;
    // The samples of all channels are counted together: 44100 stereo samples at 22050 Hz are 22050
    // frames, which is 1 second.
    return static_cast<float>(samples.size() / static_cast<size_t>(channels)) /
           static_cast<float>(frequency);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> samples, int channels,
                                                  int frequency, const std::string& name) {
    // The test for positive channels must come before the modulo, which would otherwise divide by
    // zero. Samples that do not fill the last frame are refused, such as 5 samples in stereo.
    if (channels <= 0 || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Error("AudioClip " + name + ": bad sample layout");
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->channels = channels;
    c->frequency = frequency;
    c->samples = std::move(samples);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::vector<uint8_t>& bytes,
                                               const std::string& file) {
    std::string error;
    auto clip = ParseWav(bytes, file, error);
    if (!clip) Log::Error(file + ": " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::ParseWav(const std::vector<uint8_t>& bytes,
                                               const std::string& file, std::string& error) {
    auto fail = [&error](const std::string& why) -> std::shared_ptr<AudioClip> {
        error = "not a usable WAV file (" + why + ")";
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("no RIFF/WAVE header");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    // A chunk starts with four bytes of name and four of size; fewer than 8 bytes left at the end
    // are ignored.
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Written as a subtraction because body + size could wrap where size_t has 32 bits. The
        // loop condition keeps body within the buffer, so the right side cannot wrap.
        if (size > bytes.size() - body) {
            // A data chunk cut short keeps what is there, as players do; others are faults.
            if (std::memcmp(chunk, "data", 4) != 0) return fail("chunk runs past the end");
        }
        const size_t avail = std::min(size, bytes.size() - body);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (avail < 16) return fail("short fmt chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            // A rate too large for int turns negative here and is then refused by the range check
            // after the loop.
            rate = static_cast<int>(U32(chunk + 12));
            bits = U16(chunk + 22);
            // An extensible header keeps the real format code in the first two bytes of the
            // sub-format at offset 24, hence the need for 26 bytes.
            if (format == 0xFFFE && avail >= 26) format = U16(chunk + 8 + 24);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = avail;
        }
        pos = body + avail + (avail & 1);  // chunks are padded to even sizes
    }
    if (format == 0) return fail("no fmt chunk");
    if (!data) return fail("no data chunk");
    if (channels <= 0 || channels > 8) return fail("channel count " + std::to_string(channels));
    if (rate <= 0 || rate > 384000) return fail("sample rate " + std::to_string(rate));
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt)
        return fail("format " + std::to_string(format) + " with " + std::to_string(bits) + " bits");
    const size_t width = static_cast<size_t>(bits / 8);
    const size_t frameBytes = width * static_cast<size_t>(channels);
    // Rounds down to whole frames: 10 bytes of 16-bit stereo make 2 frames of 4 bytes, and the
    // last 2 bytes are dropped.
    const size_t frames = dataSize / frameBytes;
    std::vector<int16_t> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* s = data + i * width;
        int32_t v = 0;
        if (flt) {
            float f;
            // Copied rather than read through a float pointer, since s may not be aligned for a
            // float.
            std::memcpy(&f, s, 4);
            if (!(f == f)) f = 0.0f;  // NaN plays as silence
            f = std::max(-1.0f, std::min(1.0f, f));
            v = static_cast<int32_t>(f * 32767.0f);
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0
            // and 255 becomes 32512.
            v = (int32_t(s[0]) - 128) << 8;
        } else if (bits == 16) {
            v = static_cast<int16_t>(U16(s));
        } else if (bits == 24) {
            // The three bytes go to the top of a 32-bit word, so the sign bit lands in place and
            // the shift down keeps the upper 16 bits: 00 00 80 gives -32768.
            v = static_cast<int32_t>(uint32_t(s[0]) << 8 | uint32_t(s[1]) << 16 |
                                     uint32_t(s[2]) << 24) >>
                16;
        } else {
            v = static_cast<int32_t>(U32(s)) >> 16;
        }
        out[i] = static_cast<int16_t>(v);
    }
    if (out.empty()) return fail("no samples");
    auto c = std::make_shared<AudioClip>();
    c->path = file;
    c->name = BaseName(file);
    c->channels = channels;
    c->frequency = rate;
    c->samples = std::move(out);
    return c;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file) {
    std::string error;
    auto clip = Load(file, error);
    if (!clip) Log::Error(file + ": " + error);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& file, std::string& error) {
    const bool wav = EndsWith(file, ".wav");
    if (!wav && !EndsWith(file, ".ogg")) {
        error = "unknown sound format (expected .wav or .ogg)";
        return nullptr;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open sound file";
        return nullptr;
    }
    if (!wav) {
        char magic[4] = {};
        in.read(magic, 4);
        if (in.gcount() != 4 || std::memcmp(magic, "OggS", 4) != 0) {
            error = "not an Ogg file";
            return nullptr;
        }
        auto c = std::make_shared<AudioClip>();
        c->path = file;
        c->name = BaseName(file);
        return c;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return ParseWav(bytes, file, error);
}

}  // namespace engine

namespace engine {

std::shared_ptr<AudioClip> AudioClip::Placeholder() {
    constexpr int kFrequency = 22050;  // samples per second, mono
    // Built on the first call and shared by later ones. 22050 / 20 is 1102 samples, about 0.05
    // seconds, so the clip counts as decoded and has a known length.
    static const std::shared_ptr<AudioClip> placeholder =
        FromSamples(std::vector<int16_t>(kFrequency / 20, 0), 1, kFrequency, "placeholder");
    return placeholder;
}

}  // namespace engine
