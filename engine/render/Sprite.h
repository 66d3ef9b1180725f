#pragma once
// A rectangle of a texture drawn by UI images (buttons, stars, banners, flock sprites).
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Asset.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite : public Asset {
public:
    std::shared_ptr<Texture> texture;
    // In texture pixels, origin bottom-left: x, y, width, height; all zero = the whole texture.
    glm::vec4 rect{0.0f};
    // Left, bottom, right, top edges in sprite pixels that a sliced image keeps unstretched.
    glm::vec4 border{0.0f};
    // Pivot as a fraction of the rect (0.5, 0.5 is the centre).
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    // `rect`, or the whole texture when it is not set.
    glm::vec4 textureRect() const;
    glm::vec2 size() const {
        const glm::vec4 r = textureRect();
        return {r.z, r.w};
    }

    // The whole texture, or `rect` of it.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture,
                                          const glm::vec4& rect = glm::vec4(0.0f),
                                          const std::string& name = "");

    // The whole placeholder texture: stands in for a decorative sprite that is missing or broken.
    static std::shared_ptr<Sprite> Placeholder();

    template <class B>
    static void Reflect(B& t) {
        t.Field("texture", &Sprite::texture);
        t.Field("rect", &Sprite::rect);
        t.Field("border", &Sprite::border);
        t.Field("pivot", &Sprite::pivot);
        t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
    }
};

}  // namespace engine
