/*
 * Rasterises simple shapes into a tightly packed RGB buffer and saves it as PNG. The constructor
 * fixes the scale and size; after that shapes arrive in world units, ToPixel converts them, and
 * Plot does the clipping and blending for each pixel. Drawing order matters, as later shapes cover
 * or tint earlier ones.
 */
#include "game/presentation/MapImage.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

#include "engine/Log.h"

namespace game {

namespace {
constexpr int kMaxSide = 4096;
// Clamps first so the cast cannot wrap, then rounds to nearest: 0.5 becomes 127.5 and is stored as
// 128.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

MapImage::MapImage(glm::vec2 worldMin, glm::vec2 worldMax, float pixelsPerUnit)
    : min_(worldMin), scale_(std::max(pixelsPerUnit, 1e-3f)) {
    // An empty or inverted rectangle still gets one world unit per axis, so the divisor below and
    // the buffer are never zero.
    glm::vec2 size = glm::max(worldMax - worldMin, glm::vec2(1.0f));
    float longest = std::max(size.x, size.y) * scale_;
    // One factor for both axes keeps the proportions: 1000 units at 8 pixels each would need 8000,
    // so the scale drops to 8 * 4096 / 8000 = 4.096.
    if (longest > kMaxSide) scale_ *= kMaxSide / longest;
    width_ = std::max(1, static_cast<int>(std::ceil(size.x * scale_)));
    height_ = std::max(1, static_cast<int>(std::ceil(size.y * scale_)));
    rgb_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

// Rows count downward while world z grows upward, hence the flip: the lower world edge maps to
// height_, one past the last row.
glm::vec2 MapImage::ToPixel(glm::vec2 w) const {
    return {(w.x - min_.x) * scale_, static_cast<float>(height_) - (w.y - min_.y) * scale_};
}

void MapImage::Plot(int px, int py, const engine::Color& c) {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    // Three bytes per pixel, row by row: in a picture 100 wide, pixel (2, 1) starts at (100 + 2) *
    // 3 = 306.
    uint8_t* p = &rgb_[(static_cast<size_t>(py) * width_ + px) * 3];
    const float a = std::clamp(c.a, 0.0f, 1.0f);
    const float src[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        if (a >= 1.0f) {
            p[i] = Byte(src[i]);
        } else {
            p[i] = Byte(src[i] * a + (p[i] / 255.0f) * (1.0f - a));
        }
    }
}

// Outside the picture the result is -1 in each channel, which no stored colour can equal.
glm::ivec3 MapImage::PixelAt(int px, int py) const {
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return {-1, -1, -1};
    const uint8_t* p = &rgb_[(static_cast<size_t>(py) * width_ + px) * 3];
    return {p[0], p[1], p[2]};
}

void MapImage::Fill(const engine::Color& c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) Plot(x, y, c);
}

void MapImage::FillRect(glm::vec2 min, glm::vec2 max, const engine::Color& c) {
    // The flip swaps the vertical corners, so max.y gives the top row. Rounding outward includes
    // partly covered pixels: 2.3 to 4.1 fills columns 2, 3 and 4, with x1 = 5 exclusive.
    glm::vec2 a = ToPixel({min.x, max.y}), b = ToPixel({max.x, min.y});
    int x0 = static_cast<int>(std::floor(a.x)), x1 = static_cast<int>(std::ceil(b.x));
    int y0 = static_cast<int>(std::floor(a.y)), y1 = static_cast<int>(std::ceil(b.y));
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) Plot(x, y, c);
}

void MapImage::FillCircle(glm::vec2 center, float radius, const engine::Color& c) {
    glm::vec2 p = ToPixel(center);
    float r = std::max(radius * scale_, 0.5f);
    int x0 = std::max(0, static_cast<int>(std::floor(p.x - r)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(p.x + r)));
    int y0 = std::max(0, static_cast<int>(std::floor(p.y - r)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(p.y + r)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distance is measured from the pixel's centre, hence the half. Unlike in FillRect,
            // the upper bounds here are inclusive.
            float dx = x + 0.5f - p.x, dy = y + 0.5f - p.y;
            if (dx * dx + dy * dy <= r * r) Plot(x, y, c);
        }
}

void MapImage::FillHexagon(glm::vec2 center, float radius, const engine::Color& c) {
    glm::vec2 p = ToPixel(center);
    float r = std::max(radius * scale_, 0.5f);
    // For a corner radius of 10 pixels h is 8.66, and the slanted-side test below lets dx reach 10
    // at mid-height but only 5 at the flat side.
    const float h = r * std::sqrt(3.0f) * 0.5f;  // centre to flat side
    int x0 = std::max(0, static_cast<int>(std::floor(p.x - r)));
    int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(p.x + r)));
    int y0 = std::max(0, static_cast<int>(std::floor(p.y - h)));
    int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(p.y + h)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = std::abs(x + 0.5f - p.x), dy = std::abs(y + 0.5f - p.y);
            // Inside the flat sides (|dy| <= h) and the slanted ones.
            if (dy <= h && std::sqrt(3.0f) * dx + dy <= std::sqrt(3.0f) * r) Plot(x, y, c);
        }
}

void MapImage::Line(glm::vec2 a, glm::vec2 b, float thickness, const engine::Color& c) {
    float len = glm::length(b - a) * scale_;
    // Discs sit at most one pixel apart, both ends included: 2.5 units at scale 8 make 20 steps
    // and 21 discs. The minimum of 1 avoids dividing by zero when both ends coincide.
    int steps = std::max(1, static_cast<int>(std::ceil(len)));
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / steps;
        FillCircle(a + (b - a) * t, thickness * 0.5f, c);
    }
}

bool MapImage::WritePng(const std::string& file) const {
    // The stride is exactly width_ * 3 because the rows have no padding.
    if (stbi_write_png(file.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) == 0) {
        engine::Log::Error("--map: could not write " + file);
        return false;
    }
    return true;
}

}  // namespace game
