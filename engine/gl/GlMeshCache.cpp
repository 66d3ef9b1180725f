/*
 * Keeps GPU copies of meshes in a map keyed by the mesh's address. Get returns the stored copy
 * while its revision matches, and otherwise validates the mesh and uploads it again into the same
 * GL objects, together with a second, reduced vertex array for shadow maps. Each Get stamps the
 * entry with the current frame number, and EndFrame advances that number and frees entries left
 * unused too long. Before drawing, the caller binds one of the vertex arrays and calls
 * PointInstances. GL calls run throughout, the destructor included, so the context must be
 * current.
 */
#include "engine/gl/GlMeshCache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

namespace {

template <class T>
void Upload(GLuint buffer, GLenum target, const std::vector<T>& data) {
    glBindBuffer(target, buffer);
    glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                 GL_STATIC_DRAW);
}

// The instance attributes (locations 4-9) of the bound vertex array advance once an instance.
void EnableInstances() {
    // This only switches the attributes on. Their pointers come from PointInstances, which has to
    // run on the same vertex array before it is drawn.
    for (GLuint loc = 4; loc <= 9; ++loc) {
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
}

// `mesh`'s triangles over its distinct positions (bit for bit), for the shadow map.
void BuildCaster(const Mesh& mesh, GlMesh& g) {
    struct Hash {
        size_t operator()(const std::array<uint32_t, 3>& k) const {
            return (static_cast<size_t>(k[0]) * 73856093u) ^
                   (static_cast<size_t>(k[1]) * 19349663u) ^
                   (static_cast<size_t>(k[2]) * 83492791u);
        }
    };
    std::unordered_map<std::array<uint32_t, 3>, uint32_t, Hash> seen;
    seen.reserve(mesh.positions.size());
    std::vector<glm::vec3> positions;
    std::vector<uint32_t> remap(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        std::array<uint32_t, 3> key;
        // The key is the raw bits of the three floats, so 0.0 and -0.0 count as different
        // positions: a little less sharing, but the same shape.
        std::memcpy(key.data(), &mesh.positions[i], sizeof key);
        // A new position takes the next free slot and a repeated one gets the slot it already has.
        // A flat-shaded cube with 24 vertices ends up with 8 positions, and its 36 indices stay
        // 36.
        const auto [it, added] = seen.emplace(key, static_cast<uint32_t>(positions.size()));
        if (added) positions.push_back(mesh.positions[i]);
        remap[i] = it->second;
    }
    std::vector<uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        // The mesh's indices are used on remap without a range check; Get calls Validate before it
        // builds.
        const uint32_t a = remap[mesh.indices[t]], b = remap[mesh.indices[t + 1]],
                       c = remap[mesh.indices[t + 2]];
        if (a == b || b == c || a == c) continue;  // covers nothing
        indices.insert(indices.end(), {a, b, c});
    }
    if (!g.casterVao) {
        glGenVertexArrays(1, &g.casterVao);
        glGenBuffers(2, g.casterBuffers);
    }
    glBindVertexArray(g.casterVao);
    Upload(g.casterBuffers[0], GL_ARRAY_BUFFER, positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    for (GLuint loc = 1; loc <= 3; ++loc) glDisableVertexAttribArray(loc);
    EnableInstances();
    // The index buffer binding belongs to the bound vertex array, so this must come before the
    // array is unbound.
    Upload(g.casterBuffers[1], GL_ELEMENT_ARRAY_BUFFER, indices);
    glBindVertexArray(0);
    g.casterIndexCount = static_cast<GLsizei>(indices.size());
}

void Build(const Mesh& mesh, GlMesh& g) {
    const size_t n = mesh.positions.size();
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(5, g.buffers);
    }
    glBindVertexArray(g.vao);
    Upload(g.buffers[0], GL_ARRAY_BUFFER, mesh.positions);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

    // An optional stream is used only when it has one entry per position. Otherwise its array is
    // switched off and every vertex reads the constant set here, which is context state and not
    // part of the vertex array.
    if (mesh.normals.size() == n) {
        Upload(g.buffers[1], GL_ARRAY_BUFFER, mesh.normals);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(1);
        glVertexAttrib3f(1, 0.0f, 1.0f, 0.0f);
    }
    if (mesh.uvs.size() == n) {
        Upload(g.buffers[2], GL_ARRAY_BUFFER, mesh.uvs);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(2);
        glVertexAttrib2f(2, 0.0f, 0.0f);
    }
    if (mesh.colors.size() == n) {
        Upload(g.buffers[3], GL_ARRAY_BUFFER, mesh.colors);
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    } else {
        glDisableVertexAttribArray(3);
        glVertexAttrib4f(3, 1.0f, 1.0f, 1.0f, 1.0f);
    }
    EnableInstances();
    Upload(g.buffers[4], GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh.indices.size());
    BuildCaster(mesh, g);

    const MeshBounds b = mesh.bounds();
    g.center = b.center;
    g.extents = b.extents;
    // The half diagonal of the box, so the sphere reaches its corners: half sizes 1, 2 and 2 give
    // a radius of 3.
    g.radius = glm::length(b.extents);
    g.revision = mesh.revision();
}

}  // namespace

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, g] : meshes_) Free(g);
}

void GlMeshCache::Free(GlMesh& m) {
    // A mesh that failed validation before any build has no GL objects. Clearing the names below
    // makes a second call do nothing.
    if (m.vao) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(5, m.buffers);
    }
    if (m.casterVao) {
        glDeleteVertexArrays(1, &m.casterVao);
        glDeleteBuffers(2, m.casterBuffers);
    }
    m.vao = m.casterVao = 0;
}

const GlMesh* GlMeshCache::Get(const Mesh& mesh) {
    auto it = meshes_.find(&mesh);
    if (it != meshes_.end() && it->second.revision == mesh.revision()) {
        // A rejected mesh is stamped as well, so its entry stays while it is still asked for and
        // the error is not logged every frame.
        it->second.lastUsed = frame_;
        return it->second.indexCount ? &it->second : nullptr;
    }
    // References into an unordered_map survive later insertions, so the pointer returned holds
    // until EndFrame erases the entry.
    GlMesh& g = meshes_[&mesh];
    g.lastUsed = frame_;
    // Recorded before validation, so that a bad mesh is tried once per revision and then answered
    // with nullptr from the check above.
    g.revision = mesh.revision();
    std::string why;
    if (mesh.indices.empty() || !mesh.Validate(&why)) {
        if (!why.empty()) Log::Error("Mesh " + mesh.name + " is not drawn: " + why);
        g.indexCount = 0;
        return nullptr;
    }
    Build(mesh, g);
    return &g;
}

void GlMeshCache::EndFrame() {
    ++frame_;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // With 120 frames kept, a mesh last used in frame 10 goes when the counter reaches 131.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshCache::PointInstances(GLuint buffer, size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
    // A matrix attribute takes four locations, one per column, 16 bytes apart. The pointers
    // remember the buffer bound now, so a new buffer or offset needs another call.
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(4 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset + sizeof(glm::vec4) * i));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(MeshInstance, tint)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + offsetof(MeshInstance, params)));
}

}  // namespace engine::gl
