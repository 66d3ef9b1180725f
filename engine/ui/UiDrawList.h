#pragma once
// What a canvas hands to the drawing layer: one item per image, label and particle effect below
// it, back to front, each saying how it is drawn. Positions are screen pixels from the
// bottom-left; colours are straight (not premultiplied) with the canvas groups' alpha applied.
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/FieldTraits.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class Sprite;
class Texture;
class Font;

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

template <>
struct EnumNames<ImageType> {
    static std::vector<std::pair<std::string, ImageType>> Values() {
        return {{"Simple", ImageType::Simple},
                {"Sliced", ImageType::Sliced},
                {"Tiled", ImageType::Tiled},
                {"Filled", ImageType::Filled}};
    }
};

template <>
struct EnumNames<FillMethod> {
    static std::vector<std::pair<std::string, FillMethod>> Values() {
        return {{"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial90", FillMethod::Radial90},
                {"Radial180", FillMethod::Radial180},
                {"Radial360", FillMethod::Radial360}};
    }
};

enum class UiDrawKind { Image, Text, Particles };

// How an image item turns into quads. Horizontal and vertical fills arrive already cut (the rect
// and uv are the visible part), so they draw as Simple.
enum class UiImageMode {
    Simple,  // one quad
    Sliced,  // nine quads: corners keep `border` pixels, edges and centre stretch
    Radial,  // the part of the rect swept by `radial` around its centre point
};

// A sweep around a point of the rect (Radial360: its centre; Radial180: the middle of the origin
// side; Radial90: the origin corner), from a start direction, `amount` of the method's full turn.
struct UiRadialFill {
    FillMethod method = FillMethod::Radial360;
    // Radial360: 0 bottom, 1 right, 2 top, 3 left. Radial180: 0 bottom, 1 left, 2 top, 3 right.
    // Radial90: 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
    int origin = 0;
    bool clockwise = true;
    float amount = 1.0f;  // 0-1
};

// One particle of a UI-space effect, in screen pixels.
struct UiParticle {
    glm::vec2 position{0.0f};
    float size = 0.0f;  // edge of its square
    Color color;
};

struct UiDraw {
    std::string object;
    UiDrawKind kind = UiDrawKind::Image;
    // x, y, width, height: the visible part of an image, a label's box.
    glm::vec4 rect{0.0f};
    Color color;

    // --- Images ---
    const Sprite* sprite = nullptr;    // nullptr: a plain colour
    const Texture* texture = nullptr;  // the sprite's texture
    // Texture coordinates of the rect's lower-left and upper-right corners (u0, v0, u1, v1), v up
    // from the texture's bottom row: a sprite can be a region of its texture.
    glm::vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
    UiImageMode mode = UiImageMode::Simple;
    // Sliced: left, bottom, right, top border in screen pixels (held to the rect) and the same
    // borders as texture-coordinate widths.
    glm::vec4 border{0.0f};
    glm::vec4 borderUv{0.0f};
    UiRadialFill radial;

    // --- Labels ---
    // Runs of one style from the rich-text tags; sizes in screen pixels, colours with the
    // groups' alpha.
    std::vector<TextRun> runs;
    const Font* font = nullptr;  // nullptr: the default faces
    float fontSize = 0.0f;       // the label's own size, screen pixels
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;             // times the line height
    Color outlineColor = Color::Clear();  // with the groups' alpha
    float outlineWidth = 0.0f;            // screen pixels; 0: no rim

    // --- Particles ---
    std::vector<UiParticle> particles;
    bool additive = false;  // added to the picture rather than blended by alpha
};

struct CanvasFrame {
    std::string canvas;
    int sortingOrder = 0;
    float scaleFactor = 1.0f;
    int screenWidth = 0, screenHeight = 0;  // the screen the positions are pixels of
    std::vector<UiDraw> draws;              // back to front
};

// The corners of the rect part a radial fill shows, as a fan around its first point: fractions
// of the rect (0-1 on each axis). Empty when nothing shows.
std::vector<glm::vec2> RadialFillFan(const UiRadialFill& fill);

}  // namespace engine
