#pragma once
// Tweens of a renderer's own material properties ("_Color", "_Fade", "_DeepWater"), tied to the
// renderer: Kill(renderer) stops them and they die with it. The first call makes the renderer's
// material instance, so the tween never touches the shared material.
#include <string>

#include "engine/Color.h"
#include "engine/Tween.h"

namespace engine {

class MeshRenderer;

Tween DOColor(MeshRenderer& renderer, const std::string& property, const Color& end,
              float duration);
Tween DOFloat(MeshRenderer& renderer, const std::string& property, float end, float duration);

}  // namespace engine
