#pragma once
// Meshes on the GPU: vertex and index buffers and a vertex array per engine Mesh, built on first
// draw and rebuilt only when the mesh's revision changes, each with a positions-only copy for
// drawing it into a shadow map. The vertex arrays also take the per-instance attributes (model
// matrix, tint, parameters) from an instance buffer the caller points them at.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace engine {
class Mesh;
}

namespace engine::gl {

// One instance of a mesh draw, as the mesh shaders read it (locations 4-9).
struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 tint{1.0f};
    glm::vec4 params{1.0f, 0.0f, 0.0f, 0.0f};  // x: fade
};

struct GlMesh {
    GLuint vao = 0;
    GLuint buffers[5] = {};  // positions, normals, uvs, colours, indices
    GLsizei indexCount = 0;
    // The same triangles over positions alone, each corner shared by every face that meets it,
    // for the shadow map: a flat-shaded mesh repeats each corner once per face (for its
    // normals), and a software rasteriser shades every vertex it is given. Same instance
    // attributes as `vao`.
    GLuint casterVao = 0;
    GLuint casterBuffers[2] = {};  // positions, indices
    GLsizei casterIndexCount = 0;
    // Local bounding box (centre, half sizes) and the sphere round it, for culling.
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    float radius = 0.0f;
    uint64_t revision = 0;
    uint64_t lastUsed = 0;
};

class GlMeshCache {
public:
    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The GPU copy of `mesh`; nullptr for a mesh without triangles or with bad indices.
    const GlMesh* Get(const Mesh& mesh);
    // Forgets meshes not drawn for a while (freed assets).
    void EndFrame();
    size_t size() const { return meshes_.size(); }

    // Points the bound vertex array's instance attributes at `buffer` from `offset` bytes.
    static void PointInstances(GLuint buffer, size_t offset);

private:
    static void Free(GlMesh& m);
    static constexpr uint64_t kKeepFrames = 120;
    std::unordered_map<const Mesh*, GlMesh> meshes_;
    uint64_t frame_ = 0;
};

}  // namespace engine::gl
