#pragma once
// Easing curves used by the game's tweens; t and the result run from 0 to 1.
namespace engine {

enum class Ease { Linear, InCirc, OutBounce, InOutSine, OutQuad };

// The default curve of a tween that sets none.
constexpr Ease kDefaultEase = Ease::OutQuad;

float Evaluate(Ease ease, float t);

}  // namespace engine
