#include "game/ui_kit/KUIHelpers.h"

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/feedback/SoundManager.h"

namespace KUI {

void PlaySound(const std::string& tag) {
    Korvel::Audio::SoundManager::Instance()->PlaySound(tag);
}

engine::Tween TweenColor(engine::Image& image, const engine::Color& end, float duration) {
    engine::Image* img = &image;
    return image.world()
        .tweens()
        .To([img] { return img->color.ToVec4(); },
            [img](glm::vec4 v) { img->color = engine::Color(v); }, end.ToVec4(), duration)
        .SetTarget(image);
}

engine::Tween TweenColor(engine::Text& text, const engine::Color& end, float duration) {
    engine::Text* t = &text;
    return text.world()
        .tweens()
        .To([t] { return t->color.ToVec4(); }, [t](glm::vec4 v) { t->color = engine::Color(v); },
            end.ToVec4(), duration)
        .SetTarget(text);
}

}  // namespace KUI
