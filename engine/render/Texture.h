#pragma once
// An image by content path (flags, sprite sheets, the water's maps). Headless runs only need its
// identity and size; the pixels are decoded when the renderer first draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Asset.h"
#include "engine/render/Revision.h"

namespace engine {

class Texture : public Asset {
public:
    int width = 0;
    int height = 0;
    // RGBA8, row by row from the top; empty until decoded or when made from a path only.
    std::vector<uint8_t> pixels;
    // The image file it was read from ("" for textures made in code); `path` is its content path.
    std::string sourceFile;

    // Changes whenever the pixels or size change; call MarkChanged after editing them.
    uint64_t revision() const { return revision_.value(); }
    void MarkChanged() { revision_.Bump(); }

    // A texture that names its file; size unknown until decoded.
    static std::shared_ptr<Texture> FromPath(const std::string& path);
    // A PNG file: its size is read from the header here, its pixels are decoded by the renderer.
    // nullptr and the fault in `error` when the file is missing or not a PNG.
    static std::shared_ptr<Texture> LoadPng(const std::string& file, std::string& error);
    // A texture made in code; nullptr (and an error line) when `rgba` does not hold w * h pixels.
    static std::shared_ptr<Texture> FromPixels(int w, int h, std::vector<uint8_t> rgba,
                                               const std::string& name = "");

    // What stands in for a decorative image that is missing or broken: a magenta and black
    // checkerboard, plain to see on screen. One shared texture.
    static std::shared_ptr<Texture> Placeholder();

    template <class B>
    static void Reflect(B& t) {
        t.Field("width", &Texture::width);
        t.Field("height", &Texture::height);
    }

private:
    Revision revision_;
};

}  // namespace engine
