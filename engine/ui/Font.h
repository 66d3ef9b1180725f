#pragma once
// A typeface by content path (a TrueType/OpenType file). Labels name their font; the text
// renderer rasterises glyphs from `file`, falling back through `fallbacks` for missing glyphs
// (the rank suffix is a CJK glyph).
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"

namespace engine {

class Font : public Asset {
public:
    std::string file;                    // face file, relative to the content root or absolute
    std::vector<std::string> fallbacks;  // further face files, tried in order

    static std::shared_ptr<Font> FromFile(const std::string& file, const std::string& name = "");
    // A face file checked for a TrueType / OpenType header; nullptr and the fault in `error`.
    static std::shared_ptr<Font> Load(const std::string& file, std::string& error);

    template <class B>
    static void Reflect(B& t) {
        t.Field("file", &Font::file);
        t.Field("fallbacks", &Font::fallbacks);
    }
};

}  // namespace engine
