#pragma once
// A top-down picture of a course: a plain RGB raster over a rectangle of the world's x-z plane
// (x to the right, z up the picture, so the course runs toward the top), with the few shapes the
// level map draws, written out as PNG.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"

namespace game {

class MapImage {
public:
    // `worldMin` / `worldMax`: the x-z rectangle shown; `pixelsPerUnit` > 0. The picture is at
    // most 4096 pixels on a side (larger areas are scaled down to fit).
    MapImage(glm::vec2 worldMin, glm::vec2 worldMax, float pixelsPerUnit);

    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit() const { return scale_; }

    void Fill(const engine::Color& c);
    // Axis-aligned rectangle in world x-z.
    void FillRect(glm::vec2 min, glm::vec2 max, const engine::Color& c);
    void FillCircle(glm::vec2 center, float radius, const engine::Color& c);
    // Flat hexagon with corner radius `radius` (corners on the x axis).
    void FillHexagon(glm::vec2 center, float radius, const engine::Color& c);
    // A line `thickness` world units wide.
    void Line(glm::vec2 a, glm::vec2 b, float thickness, const engine::Color& c);
    // Opaque colours replace; translucent ones blend over what is there.
    void Plot(int px, int py, const engine::Color& c);

    // World x-z to pixel coordinates (y down in the picture).
    glm::vec2 ToPixel(glm::vec2 world) const;
    // Colour at a pixel (tests and checks), as 0-255 RGB.
    glm::ivec3 PixelAt(int px, int py) const;

    // False, with one error line naming the file, when it cannot be written.
    bool WritePng(const std::string& file) const;

private:
    glm::vec2 min_;
    float scale_;
    int width_, height_;
    std::vector<uint8_t> rgb_;
};

}  // namespace game
