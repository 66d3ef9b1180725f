#pragma once
// A sound by content path. WAV files (PCM 8/16/24/32-bit or 32-bit float, any channel count) are
// decoded here into 16-bit samples; OGG files are kept by path and decoded by the sound backend.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class AudioClip : public Asset {
public:
    int channels = 0;
    int frequency = 0;  // samples per second per channel
    // Interleaved 16-bit samples; empty for a clip that is not decoded here.
    std::vector<int16_t> samples;
    // Seconds; 0 when unknown (not decoded).
    float length() const;
    bool decoded() const { return !samples.empty(); }

    // By extension: ".wav" is decoded, ".ogg" is kept by path; nullptr and one error line naming
    // the file when it is missing, unreadable or malformed.
    static std::shared_ptr<AudioClip> Load(const std::string& file);
    // Decodes WAV bytes; nullptr and an error line naming `file` and the fault otherwise.
    static std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& bytes,
                                               const std::string& file);
    // The same without logging: the fault is left in `error` (for the content loader, which
    // names the file itself).
    static std::shared_ptr<AudioClip> Load(const std::string& file, std::string& error);
    static std::shared_ptr<AudioClip> ParseWav(const std::vector<uint8_t>& bytes,
                                               const std::string& file, std::string& error);
    // A clip made in code (generated sounds, tests).
    static std::shared_ptr<AudioClip> FromSamples(std::vector<int16_t> samples, int channels,
                                                  int frequency, const std::string& name);

    // A short silence: stands in for a sound that is missing or broken.
    static std::shared_ptr<AudioClip> Placeholder();

    template <class B>
    static void Reflect(B&) {}
};

}  // namespace engine
