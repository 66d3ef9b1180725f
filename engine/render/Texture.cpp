#include "engine/render/Texture.h"

#include <cstring>
#include <fstream>

#include "engine/Log.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPath(const std::string& path) {
    auto t = std::make_shared<Texture>();
    t->path = path;
    const size_t slash = path.find_last_of('/');
    t->name = slash == std::string::npos ? path : path.substr(slash + 1);
    return t;
}

std::shared_ptr<Texture> Texture::LoadPng(const std::string& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot open image file";
        return nullptr;
    }
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (in.gcount() != sizeof h || std::memcmp(h, kSignature, 8) != 0 ||
        std::memcmp(h + 12, "IHDR", 4) != 0) {
        error = "not a PNG file";
        return nullptr;
    }
    auto be = [](const unsigned char* p) {
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    const uint32_t w = be(h + 16), hgt = be(h + 20);
    // Larger than any texture a phone takes: a corrupt header.
    if (w == 0 || hgt == 0 || w > 16384 || hgt > 16384) {
        error = "PNG size " + std::to_string(w) + " x " + std::to_string(hgt) + " out of range";
        return nullptr;
    }
    auto t = FromPath(file);
    t->sourceFile = file;
    t->width = static_cast<int>(w);
    t->height = static_cast<int>(hgt);
    return t;
}

std::shared_ptr<Texture> Texture::FromPixels(int w, int h, std::vector<uint8_t> rgba,
                                             const std::string& name) {
    if (w <= 0 || h <= 0 || rgba.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::Error("Texture " + name + ": " + std::to_string(rgba.size()) + " bytes do not make " +
                   std::to_string(w) + " x " + std::to_string(h) + " RGBA pixels");
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->name = name;
    t->width = w;
    t->height = h;
    t->pixels = std::move(rgba);
    return t;
}

}  // namespace engine

namespace engine {

std::shared_ptr<Texture> Texture::Placeholder() {
    static const std::shared_ptr<Texture> placeholder = [] {
        constexpr int kSide = 8;  // pixels; squares of 2
        std::vector<uint8_t> rgba;
        rgba.reserve(kSide * kSide * 4);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const bool lit = ((x / 2) + (y / 2)) % 2 == 0;
                rgba.insert(rgba.end(), {static_cast<uint8_t>(lit ? 255 : 0), 0,
                                         static_cast<uint8_t>(lit ? 255 : 0), 255});
            }
        return FromPixels(kSide, kSide, std::move(rgba), "placeholder");
    }();
    return placeholder;
}

}  // namespace engine
