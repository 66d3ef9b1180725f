#pragma once
// Which face files draw a label: the label's font (its file, then its own fallbacks), then the
// default chain, a Latin face and then a CJK face, so that every label can draw both the Latin
// texts and the rank suffix. The default chain comes from fontconfig where the build has it;
// without it (the web build) the defaults are the files named with SetDefaultFaces.
#include <string>
#include <vector>

namespace engine {

class Font;

class FontFaces {
public:
    // Face files to try in order for `font` (nullptr: the defaults only); a file is listed once.
    // Relative paths are taken from the content root.
    static std::vector<std::string> ChainFor(const Font* font);
    // The default chain: the named files, or found through fontconfig on first use.
    static const std::vector<std::string>& DefaultFaces();
    // Replaces the default chain (empty: look it up again).
    static void SetDefaultFaces(std::vector<std::string> files);
};

}  // namespace engine
