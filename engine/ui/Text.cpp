/*
 * Builds a label's draw record from its cached runs, with sizes scaled to the screen. Scaling and
 * fading touch only the record's copy, so the cache stays valid between draws.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/ui/CanvasGroup.h"

namespace engine {

std::string Text::shownText() const {
    std::string out;
    for (const TextRun& r : runs()) out += r.text;
    return out;
}

UiDraw Text::MakeDraw() const {
    UiDraw d = Graphic::MakeDraw();
    d.kind = UiDrawKind::Text;
    d.font = font.get();
    // Sizes are reference pixels (points) of the canvas; the transform scales them to the screen.
    const float scale = std::fabs(transform().lossyScale().y);
    // Runs start from the label's raw colour, so group alpha must be applied to each one.
    const float alpha = CanvasGroup::AlphaFor(gameObject());
    d.runs = runs();
    for (TextRun& r : d.runs) {
        r.size *= scale;
        r.color.a *= alpha;
    }
    d.fontSize = fontSize * scale;
    d.alignment = alignment;
    d.lineSpacing = lineSpacing;
    if (outlineWidth > 0.0f && outlineColor.a > 0.0f) {
        d.outlineColor = outlineColor;
        d.outlineColor.a *= alpha;
        d.outlineWidth = outlineWidth * scale;
    }
    return d;
}

}  // namespace engine
