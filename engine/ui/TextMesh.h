#pragma once
// A label placed in the 3D world (above runners, on the podium): rich text drawn facing along the
// object's forward, `characterSize` world units per 10 points of `fontSize`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class TextMesh : public Component {
public:
    std::string text;
    std::shared_ptr<Font> font;
    float fontSize = 14.0f;
    float characterSize = 1.0f;
    Color color = Color::White();
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;

    std::vector<TextRun> Runs() const { return ParseRichText(text, fontSize, color, richText); }
    // Runs(), parsed again only when the text or its style changed. The frames that draw the
    // label share them instead of copying their strings; a new text makes new runs, so a frame
    // kept from before still reads the old ones.
    const std::shared_ptr<const std::vector<TextRun>>& runs() const;

    void OnEnable() override;
    void OnDisable() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("text", &TextMesh::text);
        t.Field("font", &TextMesh::font);
        t.Field("fontSize", &TextMesh::fontSize);
        t.Field("characterSize", &TextMesh::characterSize);
        t.Field("color", &TextMesh::color);
        t.Field("anchor", &TextMesh::anchor);
        t.Field("alignment", &TextMesh::alignment);
        t.Field("richText", &TextMesh::richText);
    }

private:
    friend class RenderScene;
    mutable RichTextRuns parsed_;
    size_t renderListIndex_ = SIZE_MAX;  // place in its RenderScene's list while enabled
};

}  // namespace engine
