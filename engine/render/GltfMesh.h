#pragma once
// glTF 2.0 models (.gltf with embedded or neighbouring buffers, or .glb) as one Mesh: every
// triangle primitive of the default scene, placed by its node's transform, in one vertex list.
// A modelled part replaces a generated one by naming the file where content names a mesh
// ("mesh": "meshes/crown" finds meshes/crown.gltf).
//
// glTF is right-handed with its model facing +z and its right side at -x; the engine is
// left-handed with right at +x, so x is mirrored and the winding turned over on import. Images
// and materials of the file are ignored: the renderer's material says how the mesh is drawn.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class GltfMesh {
public:
    // nullptr and the reason in `error` when the file is missing, malformed or holds no triangles.
    static std::shared_ptr<Mesh> Load(const std::string& file, std::string& error);
};

}  // namespace engine
