#pragma once
// A label on a canvas: text with optional rich-text markup (see RichText.h), a font asset, a
// size in points, a colour and an alignment in its rectangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Text : public Graphic {
public:
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    float lineSpacing = 1.0f;
    // A rim round the letters so that a label reads over any ground; none while the width is 0
    // or the colour clear. The width is in the canvas's reference pixels, like the size.
    Color outlineColor = Color::Clear();
    float outlineWidth = 0.0f;

    // Runs of one style, in order; markup resolved against fontSize and color.
    std::vector<TextRun> Runs() const { return ParseRichText(text, fontSize, color, richText); }
    // Runs(), parsed again only when the text or its style changed.
    const std::vector<TextRun>& runs() const {
        return *parsed_.Get(text, fontSize, color, richText);
    }
    // The text as shown.
    std::string shownText() const;

    UiDraw MakeDraw() const override;

    template <class B>
    static void Reflect(B& t) {
        Graphic::Reflect(t);
        t.Field("text", &Text::text);
        t.Field("font", &Text::font);
        t.Field("fontSize", &Text::fontSize);
        t.Field("alignment", &Text::alignment);
        t.Field("richText", &Text::richText);
        t.Field("lineSpacing", &Text::lineSpacing);
        t.Field("outlineColor", &Text::outlineColor);
        t.Field("outlineWidth", &Text::outlineWidth);
    }

private:
    mutable RichTextRuns parsed_;
};

}  // namespace engine
