#include "engine/render/Sprite.h"

namespace engine {

glm::vec4 Sprite::textureRect() const {
    if (rect.z > 0.0f || rect.w > 0.0f || !texture) return rect;
    return {0.0f, 0.0f, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const glm::vec4& rect,
                                       const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name.empty() && texture ? texture->name : name;
    s->rect = rect;
    if (rect.z <= 0.0f && rect.w <= 0.0f && texture)
        s->rect = {0.0f, 0.0f, static_cast<float>(texture->width),
                   static_cast<float>(texture->height)};
    s->texture = std::move(texture);
    return s;
}

}  // namespace engine

namespace engine {

std::shared_ptr<Sprite> Sprite::Placeholder() {
    static const std::shared_ptr<Sprite> placeholder =
        Create(Texture::Placeholder(), glm::vec4(0.0f), "placeholder");
    return placeholder;
}

}  // namespace engine
