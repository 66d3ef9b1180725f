#pragma once
// Colour themes of the levels: level i uses themeArray[i % size].
#include <vector>

#include "engine/Asset.h"
#include "engine/Color.h"

struct Theme {
    // Colours the platforms over 0-1: 1 at the finish, 0 at the platform farthest from it.
    engine::Gradient colorGrad;
    // Deep-water colour of the water surface.
    engine::Color waterTone = engine::Color::Clear();

    template <class B>
    static void Reflect(B& t) {
        t.Field("colorGrad", &Theme::colorGrad).Field("waterTone", &Theme::waterTone);
    }
};

class Themes : public engine::Asset {
public:
    std::vector<Theme> themeArray;  // at least one theme

    template <class B>
    static void Reflect(B& t) {
        t.Field("themeArray", &Themes::themeArray);
    }
};
