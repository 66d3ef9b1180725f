#pragma once
// The loaders that read files a player or an author can put in front of the game, as entry
// points that take any bytes. libFuzzer drives them (fuzz/FuzzMain.cpp, scripts/fuzz); the
// regression test (tests/fuzz) feeds them every input that once went wrong. None of them may
// crash, hang or trip a sanitizer, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

using Target = void (*)(const uint8_t* data, size_t size);

// A content JSON file: template, scene or asset, built inert against the shipped content.
void Content(const uint8_t* data, size_t size);
// A WAV file (sound effects).
void Wav(const uint8_t* data, size_t size);
// A PNG file as the content loader reads it (flags, sprites).
void Png(const uint8_t* data, size_t size);
// The preferences file (prefs.json).
void Prefs(const uint8_t* data, size_t size);
// A font file (TrueType / OpenType) as the glyph atlas opens and rasterises it.
void Font(const uint8_t* data, size_t size);
// Rich text of labels ("<color=red>", "<size=40>", "<b>", ...).
void RichText(const uint8_t* data, size_t size);

struct Entry {
    const char* name;  // the fuzzer's name: fuzz_<name>
    Target run;
};
const std::vector<Entry>& Targets();

// Once per process, before the first input: types registered, the shipped content as the root
// (HEXWAY_CONTENT or the source tree's content/), the log quiet.
void Init();

}  // namespace fuzz
