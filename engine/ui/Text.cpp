#include "engine/ui/Text.h"

namespace engine {

std::string Text::shownText() const {
    std::string out;
    for (const TextRun& r : Runs()) out += r.text;
    return out;
}

UiDraw Text::MakeDraw() const {
    UiDraw d = Graphic::MakeDraw();
    d.kind = UiDrawKind::Text;
    d.text = shownText();
    d.font = font.get();
    d.fontSize = fontSize;
    return d;
}

}  // namespace engine
