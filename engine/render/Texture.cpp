#include "engine/render/Texture.h"

#include "engine/Log.h"

namespace engine {

std::shared_ptr<Texture> Texture::FromPath(const std::string& path) {
    auto t = std::make_shared<Texture>();
    t->path = path;
    const size_t slash = path.find_last_of('/');
    t->name = slash == std::string::npos ? path : path.substr(slash + 1);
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
