#pragma once
// Textures on the GPU: one GL texture per engine Texture, uploaded on first use and again when the
// texture's pixels change (its revision). Images that name a PNG file are decoded here.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

namespace engine {
class Texture;
}

namespace engine::gl {

// How a texture is sampled. Sprites (UI) are premultiplied by alpha and not mipmapped, so their
// edges stay crisp at 1:1; textures on 3D surfaces (flags) are mipmapped against shimmer.
enum class TextureUse { Sprite, Surface };

// RGBA8, top row first. False (with the reason) when the texture holds no pixels and names no file
// that decodes.
bool DecodePixels(const Texture& texture, std::vector<uint8_t>& rgba, int& width, int& height,
                  std::string& error);

// A GL texture name with its size. Move-only; deleted with it.
class GlTexture {
public:
    GlTexture() = default;
    ~GlTexture();
    GlTexture(GlTexture&& other) noexcept;
    GlTexture& operator=(GlTexture&& other) noexcept;
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    // Uploads `rgba` (width * height * 4 bytes, top row first: texture v = 0 is the bottom row).
    void Upload(const uint8_t* rgba, int width, int height, TextureUse use);
    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0, height_ = 0;
};

class GlTextureCache {
public:
    // The GL texture of `texture`; 0 when it cannot be decoded (logged once per texture).
    GLuint Get(const Texture& texture, TextureUse use);
    // A 1 x 1 white texture for draws without one.
    GLuint White();
    // Forgets textures not asked for during the last `kKeepFrames` frames (freed assets).
    void EndFrame();

private:
    struct Entry {
        uint64_t revision = 0;
        TextureUse use = TextureUse::Sprite;
        uint64_t lastUsed = 0;
        bool failed = false;
        GlTexture texture;
    };
    static constexpr uint64_t kKeepFrames = 120;
    std::unordered_map<const Texture*, Entry> entries_;
    GlTexture white_;
    uint64_t frame_ = 0;
};

}  // namespace engine::gl
