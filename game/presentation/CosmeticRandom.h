#pragma once
// Random draws for looks only (a coin's burst direction, a spotlight's phase). They come from a
// stream of their own, so that a decoration never shifts the race's random draws: a seeded run
// plays the same whether or not a popup's coins flew.
namespace CosmeticRandom {

// Uniform in [0, 1).
float Value();
// Uniform in [min, max).
float Range(float min, float max);
// Uniform over 0 .. count - 1 (0 when count < 1).
int Index(int count);

}  // namespace CosmeticRandom
