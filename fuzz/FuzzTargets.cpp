#include "fuzz/FuzzTargets.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/ContentReader.h"
#include "engine/content/Resources.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/RichText.h"
#include "game/GameTypes.h"

namespace fs = std::filesystem;

namespace fuzz {

namespace {

// The loaders that read files get each input as a file of their own, rewritten for each input.
std::string InputFile(const uint8_t* data, size_t size, const char* extension) {
    const std::string file =
        (fs::temp_directory_path() / ("hexway-fuzz-" + std::to_string(::getpid()) + extension))
            .string();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

}  // namespace

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    game::RegisterGameTypes();
    const char* env = std::getenv("HEXWAY_CONTENT");
#ifdef HEXWAY_SOURCE_DIR
    const fs::path root = env && *env ? fs::path(env) : fs::path(HEXWAY_SOURCE_DIR) / "content";
#else
    const fs::path root = env && *env ? fs::path(env) : fs::path("content");
#endif
    engine::Resources::SetContentRoot(root);
}

void Content(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // error lines are the expected answer to bad bytes
    engine::Json doc;
    try {
        doc = engine::Json::parse(data, data + size, nullptr, true, /*ignore_comments=*/true);
    } catch (const engine::Json::exception&) {
        return;
    }
    engine::World world;
    engine::ContentReader r("content/fuzz.json");
    switch (engine::content::KindOfDocument(doc)) {
        case engine::content::DocumentKind::Asset: {
            std::shared_ptr<engine::Asset> a = engine::content::BuildAsset(doc, r);
            if (a) engine::Assets::Remove(a.get());
            break;
        }
        case engine::content::DocumentKind::Template:
            if (engine::SceneObject* t = engine::content::BuildTemplate(world, doc, r))
                world.DestroyImmediate(*t);
            break;
        case engine::content::DocumentKind::Scene: {
            std::vector<engine::SceneObject*> roots;
            if (engine::content::BuildScene(world, doc, r, /*inert=*/true, roots))
                for (engine::SceneObject* o : roots) world.DestroyImmediate(*o);
            break;
        }
    }
}

void Wav(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // error lines are the expected answer to bad bytes
    std::string error;
    std::shared_ptr<engine::AudioClip> clip =
        engine::AudioClip::ParseWav(std::vector<uint8_t>(data, data + size), "fuzz.wav", error);
    // A clip that loads must be what it says it is.
    if (clip && clip->decoded() && clip->channels > 0 &&
        clip->samples.size() % static_cast<size_t>(clip->channels) != 0)
        std::abort();
}

void Png(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // error lines are the expected answer to bad bytes
    const std::string file = InputFile(data, size, ".png");
    std::string error;
    std::shared_ptr<engine::Texture> t = engine::Texture::LoadPng(file, error);
    if (t && (t->width <= 0 || t->height <= 0)) std::abort();
}

void Font(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;
    const std::string file = InputFile(data, size, ".ttf");
    engine::GlyphAtlas atlas;  // a fresh one: the atlas keeps faces open by file name
    const int face = atlas.Face(file);
    if (face < 0) return;
    // Latin, a descender, CJK (the rank label's glyph) and one beyond the basic plane.
    for (const uint32_t codepoint : {0x41u, 0x67u, 0x7B2Cu, 0x1F600u}) {
        const uint32_t glyph = atlas.GlyphIndex(face, codepoint);
        atlas.Metrics(face, 36);
        atlas.Kerning(face, glyph, atlas.GlyphIndex(face, 0x56u), 36);
        atlas.Glyph(face, glyph, 36, engine::GlyphAtlas::kRegular);
        atlas.Glyph(face, glyph, 80,
                    static_cast<uint8_t>(engine::GlyphAtlas::kBold | engine::GlyphAtlas::kItalic));
    }
}

void Prefs(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // error lines are the expected answer to bad bytes
    std::map<std::string, int> values;
    std::string reason;
    engine::Prefs::Parse(std::string(reinterpret_cast<const char*>(data), size), values, reason);
}

void RichText(const uint8_t* data, size_t size) {
    engine::LogCapture quiet;  // error lines are the expected answer to bad bytes
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<engine::TextRun> runs =
        engine::ParseRichText(text, 36.0f, engine::Color::White());
    // The runs hold no more characters than the text.
    size_t shown = 0;
    for (const engine::TextRun& run : runs) shown += run.text.size();
    if (shown > text.size()) std::abort();
    engine::StripRichText(text);
}

const std::vector<Entry>& Targets() {
    static const std::vector<Entry> targets = {
        {"content", Content}, {"wav", Wav},           {"png", Png},
        {"prefs", Prefs},     {"richtext", RichText}, {"font", Font},
    };
    return targets;
}

}  // namespace fuzz
