#pragma once
// Rich-text markup of labels: <b>, <i>, <size=N> (N in points, decimals allowed) and
// <color=name> / <color=#RRGGBB> / <color=#RRGGBBAA>, each closed by its </tag>. Tags nest. A tag
// that is not one of these, is malformed or closes nothing is shown as written, as the label
// would show it.
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

struct TextRun {
    std::string text;
    float size = 0.0f;
    Color color;
    bool bold = false;
    bool italic = false;
};

// Splits `text` into runs of one style, starting from the label's own size and colour.
// With `richText` false the whole text is one run.
std::vector<TextRun> ParseRichText(const std::string& text, float baseSize, const Color& baseColor,
                                   bool richText = true);
// A label's runs, parsed again only when its text or style changed (labels are drawn every frame
// and change seldom). A new text makes new runs: whoever holds the old ones still reads them.
class RichTextRuns {
public:
    const std::shared_ptr<const std::vector<TextRun>>& Get(const std::string& text, float baseSize,
                                                           const Color& baseColor, bool richText);

private:
    std::shared_ptr<const std::vector<TextRun>> runs_;
    std::string text_;
    float size_ = 0.0f;
    Color color_;
    bool richText_ = false;
};

// The text as shown, without the markup.
std::string StripRichText(const std::string& text);
// A colour by name ("red", "yellow", ...) or "#RRGGBB" / "#RRGGBBAA"; false when neither.
bool ParseColor(const std::string& s, Color& out);

}  // namespace engine
