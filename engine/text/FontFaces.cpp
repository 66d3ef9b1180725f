#include "engine/text/FontFaces.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#ifdef HEXWAY_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

#include "engine/Log.h"
#include "engine/content/Resources.h"
#include "engine/ui/Font.h"

namespace engine {

namespace {

std::optional<std::vector<std::string>> g_defaults;

#ifdef HEXWAY_HAVE_FONTCONFIG
// The file fontconfig picks for a pattern such as "sans-serif:lang=zh-cn", or "" when none.
std::string Match(FcConfig* config, const char* spec) {
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(spec));
    if (!pattern) return "";
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    std::string file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}
#endif

std::vector<std::string> LookUpDefaults() {
    std::vector<std::string> out;
#ifdef HEXWAY_HAVE_FONTCONFIG
    if (FcConfig* config = FcInitLoadConfigAndFonts()) {
        // Latin first (what most labels are written in), then a face that has the CJK glyphs.
        for (const char* spec : {"sans-serif:lang=en", "sans-serif:lang=zh-cn"}) {
            std::string file = Match(config, spec);
            if (!file.empty() && std::find(out.begin(), out.end(), file) == out.end())
                out.push_back(std::move(file));
        }
        FcConfigDestroy(config);
    }
#endif
    if (out.empty()) Log::Error("Text: no default font faces (fontconfig found none)");
    return out;
}

std::string Resolve(const std::string& file) {
    if (file.empty()) return file;
    const std::filesystem::path p(file);
    if (p.is_absolute()) return file;
    return (Resources::ContentRoot() / p).string();
}

}  // namespace

const std::vector<std::string>& FontFaces::DefaultFaces() {
    if (!g_defaults) g_defaults = LookUpDefaults();
    return *g_defaults;
}

void FontFaces::SetDefaultFaces(std::vector<std::string> files) {
    if (files.empty())
        g_defaults.reset();
    else
        g_defaults = std::move(files);
}

std::vector<std::string> FontFaces::ChainFor(const Font* font) {
    std::vector<std::string> out;
    auto add = [&out](const std::string& file) {
        if (!file.empty() && std::find(out.begin(), out.end(), file) == out.end())
            out.push_back(file);
    };
    if (font) {
        add(Resolve(font->file));
        for (const std::string& f : font->fallbacks) add(Resolve(f));
    }
    for (const std::string& f : DefaultFaces()) add(f);
    return out;
}

}  // namespace engine
