#pragma once
// Base of authored data objects that are loaded by path and shared by reference (configuration
// assets, materials, meshes, textures, sprites, sounds, fonts). Held through std::shared_ptr.
#include <string>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // Runs once the loader has read the authored fields (file or inline asset): an asset that
    // derives data from them (a mesh from its few numbers) makes it here. False, with the reason
    // in `error`, fails the load.
    virtual bool OnLoaded(std::string& error) {
        (void)error;
        return true;
    }
    // The content path it was loaded from ("" for assets made in code).
    std::string path;
    std::string name;
};

}  // namespace engine
