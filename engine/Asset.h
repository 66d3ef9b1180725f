#pragma once
// Base of authored data objects that are loaded by path and shared by reference (configuration
// assets, materials, meshes, textures, sprites, sounds, fonts). Held through std::shared_ptr.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The content path it was loaded from ("" for assets made in code).
    std::string path;
    std::string name;
};

}  // namespace engine
