/*
 * Makes GL textures from Texture assets and keeps them for as long as they are in use.
 * GlTextureCache::Get looks an asset up by its address; when the revision or the use has changed,
 * it runs DecodePixels and then GlTexture::Upload, which flips the rows, premultiplies sprites and
 * builds mip levels for surfaces with HalfSize. EndFrame moves the frame counter by which unused
 * entries age, so it belongs once after each frame's draws. Uploading and deleting both need the
 * GL context to be current.
 */
#include "engine/gl/GlTexture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <stb_image.h>

#include "engine/Log.h"
#include "engine/render/Texture.h"

namespace engine::gl {

// Pixels in memory win over the file and must already be RGBA, width * height * 4 bytes, as Upload
// reads them. The outputs are meaningful only when this returns true.
bool DecodePixels(const Texture& texture, std::vector<uint8_t>& rgba, int& width, int& height,
                  std::string& error) {
    if (!texture.pixels.empty()) {
        rgba = texture.pixels;
        width = texture.width;
        height = texture.height;
        return true;
    }
    if (texture.sourceFile.empty()) {
        error = "holds no pixels and names no image file";
        return false;
    }
    int channels = 0;
    // The last argument makes stb_image hand back four channels whatever the file has; `channels`
    // gets the file's own count.
    stbi_uc* data = stbi_load(texture.sourceFile.c_str(), &width, &height, &channels, 4);
    if (!data) {
        error = std::string("cannot decode ") + texture.sourceFile + ": " + stbi_failure_reason();
        return false;
    }
    rgba.assign(data, data + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(data);
    return true;
}

namespace {

// The next level of a mip chain: each texel the mean of the 2 x 2 (or 2 x 1 where a side is
// already one texel) it covers; an odd last row or column is left out, as GL sizes the levels.
std::vector<uint8_t> HalfSize(const std::vector<uint8_t>& rgba, int width, int height,
                              int& halfWidth, int& halfHeight) {
    // A side of 5 becomes 2, and a side of 1 stays 1.
    halfWidth = std::max(width / 2, 1);
    halfHeight = std::max(height / 2, 1);
    // On a side of one texel the step is 0, so the same texel is read twice and the mean still
    // divides by 4.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    std::vector<uint8_t> half(static_cast<size_t>(halfWidth) * static_cast<size_t>(halfHeight) * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                     4 +
                 static_cast<size_t>(c)]);
    };
    for (int y = 0; y < halfHeight; ++y)
        for (int x = 0; x < halfWidth; ++x) {
            const int sx = x * 2, sy = y * 2;
            uint8_t* out = &half[(static_cast<size_t>(y) * static_cast<size_t>(halfWidth) +
                                  static_cast<size_t>(x)) *
                                 4];
            // Adding 2 rounds to the nearest: 10, 10, 11 and 11 sum to 42, and 44 / 4 gives 11.
            for (int c = 0; c < 4; ++c)
                out[c] = static_cast<uint8_t>((at(sx, sy, c) + at(sx + dx, sy, c) +
                                               at(sx, sy + dy, c) + at(sx + dx, sy + dy, c) + 2) /
                                              4);
        }
    return half;
}

}  // namespace

GlTexture::~GlTexture() {
    if (id_) glDeleteTextures(1, &id_);
}

GlTexture::GlTexture(GlTexture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_) {}

GlTexture& GlTexture::operator=(GlTexture&& other) noexcept {
    if (this != &other) {
        // The texture held so far is deleted first, or its id would be lost.
        if (id_) glDeleteTextures(1, &id_);
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
    }
    return *this;
}

// A second upload reuses the id, so the name stays the same when the contents change. It leaves
// the texture bound to GL_TEXTURE_2D on the active unit.
void GlTexture::Upload(const uint8_t* rgba, int width, int height, TextureUse use) {
    if (!id_) glGenTextures(1, &id_);
    width_ = width;
    height_ = height;
    // GL's first row is the bottom one: flip so that v = 0 samples the picture's bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        uint8_t* dst = flipped.data() + row * static_cast<size_t>(height - 1 - y);
        const uint8_t* src = rgba + row * static_cast<size_t>(y);
        // Premultiplied colour keeps the hidden colour of clear texels from bleeding into the
        // edges under linear filtering. Adding 127 rounds to the nearest: 200 at alpha 128 gives
        // 25727 / 255 = 100.
        if (use == TextureUse::Sprite) {
            for (size_t x = 0; x < row; x += 4) {
                const unsigned a = src[x + 3];
                dst[x + 0] = static_cast<uint8_t>((src[x + 0] * a + 127) / 255);
                dst[x + 1] = static_cast<uint8_t>((src[x + 1] * a + 127) / 255);
                dst[x + 2] = static_cast<uint8_t>((src[x + 2] * a + 127) / 255);
                dst[x + 3] = static_cast<uint8_t>(a);
            }
        } else {
            std::memcpy(dst, src, row);
        }
    }
    glBindTexture(GL_TEXTURE_2D, id_);
    // The alignment is context state that other code may have changed: at 8, a row of three texels
    // (12 bytes) would be read as 16.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 flipped.data());
    const bool mips = use == TextureUse::Surface;
    // The mip chain is made here rather than by glGenerateMipmap: Mesa's software rasteriser
    // compiles a program for that for each kind of texture size (a side a power of two or not),
    // some 50-100 ms at the first upload of each, in the middle of the game's first picture.
    std::vector<uint8_t> level = std::move(flipped);
    // The chain must reach 1 x 1, or the texture is incomplete under the mipmap filter: 5 x 3
    // gives 2 x 1, then 1 x 1.
    for (int w = width, h = height, l = 1; mips && (w > 1 || h > 1); ++l) {
        int halfWidth = 0, halfHeight = 0;
        level = HalfSize(level, w, h, halfWidth, halfHeight);
        w = halfWidth;
        h = halfHeight;
        glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
    }
    // GL's default filter expects mip levels, so a sprite with only level 0 needs GL_LINEAR set.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLuint GlTextureCache::Get(const Texture& texture, TextureUse use) {
    Entry& e = entries_[&texture];
    // Stamped before the early returns, so that an entry whose image failed is kept as well while
    // it is asked for.
    e.lastUsed = frame_;
    if (e.texture.id() && e.revision == texture.revision() && e.use == use) return e.texture.id();
    // An image that failed is not decoded again until its revision changes, which spares a file
    // read on every draw.
    if (e.failed && e.revision == texture.revision()) return 0;
    e.revision = texture.revision();
    e.use = use;
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!DecodePixels(texture, rgba, w, h, error)) {
        // Logged once, until a decode succeeds or the entry is dropped.
        if (!e.failed)
            Log::Error("Texture " + (texture.path.empty() ? texture.name : texture.path) + ": " +
                       error);
        e.failed = true;
        return 0;
    }
    e.failed = false;
    e.texture.Upload(rgba.data(), w, h, use);
    return e.texture.id();
}

// Made on first use and held outside entries_, so it does not age out. Opaque white comes through
// the premultiplying unchanged.
GLuint GlTextureCache::White() {
    if (!white_.id()) {
        const uint8_t px[4] = {255, 255, 255, 255};
        white_.Upload(px, 1, 1, TextureUse::Sprite);
    }
    return white_.id();
}

void GlTextureCache::EndFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With kKeepFrames at 3, an entry last used in frame 10 goes when the counter reaches 14.
        // Erasing it deletes the GL texture, so an id from Get should not be kept across frames.
        if (frame_ - it->second.lastUsed > kKeepFrames)
            it = entries_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine::gl
