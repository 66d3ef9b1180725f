/*
 * Reads a glTF file through tinygltf and flattens its node tree into one Mesh. Load parses the
 * file, picks the root nodes and hands each to an Importer, which multiplies transforms down the
 * tree and appends every triangle primitive to the shared vertex and index lists. The accessor
 * readers check types and bounds before any bytes are copied. A failure anywhere returns false
 * with a reason in `error`, and Load then drops the partly filled mesh.
 */
#include "engine/render/GltfMesh.h"

#include <cstring>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

// The implementation of the single-header library lives here. Pictures are not needed (the
// materials come from content), so no image decoder is pulled in.
#define TINYGLTF_IMPLEMENTATION
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#define TINYGLTF_NO_EXTERNAL_IMAGE
#include <tiny_gltf.h>

namespace engine {

namespace {

// Reporting success without decoding keeps tinygltf from failing the whole load over a picture.
bool IgnoreImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
                 const unsigned char*, int, void*) {
    return true;
}

// Where an accessor's elements of `elementSize` bytes are: the bytes of its buffer, the offset
// of the first element and the step between elements. False (and why) when any of it is missing
// or the elements would run past the buffer view.
struct Elements {
    // Points into the model's own buffer, so it is good only while the model lives.
    const std::vector<unsigned char>* data = nullptr;
    size_t start = 0, stride = 0, count = 0;
};
// The caller must have checked `index` with HasAccessor; it is used here unchecked.
bool Locate(const tinygltf::Model& model, int index, size_t elementSize, Elements& out,
            std::string& error) {
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size())) {
        error =
            "accessor " + std::to_string(index) + " has no buffer view (sparse data is not read)";
        return false;
    }
    const tinygltf::BufferView& v = model.bufferViews[static_cast<size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size())) {
        error = "buffer view " + std::to_string(a.bufferView) + " names no buffer";
        return false;
    }
    out.data = &model.buffers[static_cast<size_t>(v.buffer)].data;
    // A stride of 0 in the file means the elements are packed one after another.
    out.stride = v.byteStride ? v.byteStride : elementSize;
    out.start = v.byteOffset + a.byteOffset;
    out.count = a.count;
    // The last element needs only its own bytes, not a full stride: three elements of 12 bytes at
    // stride 32 end at byte 76, not 96. An empty accessor ends at 0 and passes.
    const size_t end = a.count > 0 ? out.start + out.stride * (a.count - 1) + elementSize : 0;
    // Both limits count: a view may claim more than its buffer holds, and an accessor may run out
    // of its view into a neighbour's data.
    if (end > out.data->size() || end > v.byteOffset + v.byteLength) {
        error = "accessor " + std::to_string(index) + " reads past its buffer";
        return false;
    }
    return true;
}

bool HasAccessor(const tinygltf::Model& model, int index, std::string& error) {
    if (index >= 0 && index < static_cast<int>(model.accessors.size())) return true;
    error = "accessor " + std::to_string(index) + " does not exist";
    return false;
}

// Float vectors of `wantType` (VEC2, VEC3) from an accessor, components in a row.
bool ReadAccessor(const tinygltf::Model& model, int index, int wantType, std::vector<float>& floats,
                  std::string& error) {
    if (!HasAccessor(model, index, error)) return false;
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    // Only floats are taken. Texture coordinates stored as normalized integers make the load fail
    // with this message.
    if (a.type != wantType || a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT) {
        error =
            "accessor " + std::to_string(index) + " is not of float vectors of the expected size";
        return false;
    }
    const size_t components =
        static_cast<size_t>(tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type)));
    Elements e;
    if (!Locate(model, index, sizeof(float) * components, e, error)) return false;
    floats.resize(e.count * components);
    // Copied element by element, which drops the gaps of interleaved data and does not depend on
    // the alignment of the bytes.
    for (size_t i = 0; i < e.count; ++i)
        std::memcpy(&floats[i * components], &(*e.data)[e.start + e.stride * i],
                    sizeof(float) * components);
    return true;
}

// Widens 8, 16 and 32 bit indices to 32 bits. Whether they point at real vertices is checked
// later, in Primitive, where the vertex count is known.
bool ReadIndices(const tinygltf::Model& model, int index, std::vector<uint32_t>& out,
                 std::string& error) {
    if (!HasAccessor(model, index, error)) return false;
    const tinygltf::Accessor& a = model.accessors[static_cast<size_t>(index)];
    size_t size = 0;
    switch (a.componentType) {
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            size = 1;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            size = 2;
            break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
            size = 4;
            break;
        default:
            error = "indices are not unsigned integers";
            return false;
    }
    if (a.type != TINYGLTF_TYPE_SCALAR) {
        error = "index accessor " + std::to_string(index) + " is not a list of scalars";
        return false;
    }
    Elements e;
    if (!Locate(model, index, size, e, error)) return false;
    out.resize(e.count);
    for (size_t i = 0; i < e.count; ++i) {
        const unsigned char* p = &(*e.data)[e.start + e.stride * i];
        uint32_t value = 0;
        if (size == 1) value = p[0];
        // glTF stores the low byte first: bytes 0x34, 0x12 give 0x1234.
        if (size == 2) value = static_cast<uint32_t>(p[0] | (p[1] << 8));
        if (size == 4) std::memcpy(&value, p, 4);
        out[i] = value;
    }
    return true;
}

// A full matrix wins over separate parts. Otherwise the result is translation * rotation * scale,
// so a point is scaled first and moved last; a part that is absent counts as identity.
glm::mat4 NodeMatrix(const tinygltf::Node& n) {
    if (n.matrix.size() == 16) {
        glm::mat4 m(1.0f);
        for (int i = 0; i < 16; ++i)
            glm::value_ptr(m)[i] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
        return m;  // column-major in both
    }
    glm::mat4 m(1.0f);
    if (n.translation.size() == 3)
        m = glm::translate(
            m, glm::vec3(static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                         static_cast<float>(n.translation[2])));
    // The file keeps a quaternion as x, y, z, w, while glm's constructor takes w first.
    if (n.rotation.size() == 4)
        m *= glm::mat4_cast(
            glm::quat(static_cast<float>(n.rotation[3]), static_cast<float>(n.rotation[0]),
                      static_cast<float>(n.rotation[1]), static_cast<float>(n.rotation[2])));
    if (n.scale.size() == 3)
        m = glm::scale(m, glm::vec3(static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]),
                                    static_cast<float>(n.scale[2])));
    return m;
}

// Appends to one Mesh over many calls, so each primitive must shift its indices past the vertices
// already there. After a false return the mesh may hold half a primitive and must be thrown away.
class Importer {
public:
    Importer(const tinygltf::Model& model, Mesh& out) : model_(model), out_(out) {}

    bool Node(int index, const glm::mat4& parent, int depth, std::string& error) {
        // The depth limit also ends the recursion when a malformed file makes a node its own
        // descendant.
        if (index < 0 || index >= static_cast<int>(model_.nodes.size()) || depth > 64) {
            error = "node " + std::to_string(index) + " does not exist or nests too deep";
            return false;
        }
        const tinygltf::Node& n = model_.nodes[static_cast<size_t>(index)];
        const glm::mat4 world = parent * NodeMatrix(n);
        // A node without a mesh still passes its transform on to its children.
        if (n.mesh >= 0) {
            if (n.mesh >= static_cast<int>(model_.meshes.size())) {
                error = "node " + std::to_string(index) + " names a missing mesh";
                return false;
            }
            for (const tinygltf::Primitive& p :
                 model_.meshes[static_cast<size_t>(n.mesh)].primitives)
                if (!Primitive(p, world, error)) return false;
        }
        for (int child : n.children)
            if (!Node(child, world, depth + 1, error)) return false;
        return true;
    }

private:
    bool Primitive(const tinygltf::Primitive& p, const glm::mat4& world, std::string& error) {
        // Triangle strips and fans are skipped here too, without an error; -1 is tinygltf's value
        // for a mode that was not set.
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) return true;  // points and lines
        auto pos = p.attributes.find("POSITION");
        if (pos == p.attributes.end()) {
            error = "a primitive has no POSITION";
            return false;
        }
        std::vector<float> positions, normals, uvs;
        if (!ReadAccessor(model_, pos->second, TINYGLTF_TYPE_VEC3, positions, error)) return false;
        const size_t count = positions.size() / 3;
        if (auto it = p.attributes.find("NORMAL"); it != p.attributes.end()) {
            if (!ReadAccessor(model_, it->second, TINYGLTF_TYPE_VEC3, normals, error)) return false;
            // Normals that do not match the positions in number count as missing and are computed
            // below.
            if (normals.size() != positions.size()) normals.clear();
        }
        if (auto it = p.attributes.find("TEXCOORD_0"); it != p.attributes.end()) {
            if (!ReadAccessor(model_, it->second, TINYGLTF_TYPE_VEC2, uvs, error)) return false;
            // Likewise dropped when the count is off; the vertices then all get (0, 0).
            if (uvs.size() != count * 2) uvs.clear();
        }
        std::vector<uint32_t> indices;
        if (p.indices >= 0) {
            if (!ReadIndices(model_, p.indices, indices, error)) return false;
        } else {
            // Without indices the vertices form triangles in their stored order, three at a time.
            for (size_t i = 0; i < count; ++i) indices.push_back(static_cast<uint32_t>(i));
        }
        // The inverse transpose keeps normals at right angles to a surface under uneven scale:
        // with x doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
        // Taken before any vertex is added: with 24 vertices present, this primitive's index 2
        // becomes 26.
        const uint32_t base = static_cast<uint32_t>(out_.positions.size());
        for (size_t i = 0; i < count; ++i) {
            glm::vec3 q = glm::vec3(world * glm::vec4(positions[3 * i], positions[3 * i + 1],
                                                      positions[3 * i + 2], 1.0f));
            q.x = -q.x;  // right-handed file, left-handed engine
            out_.positions.push_back(q);
            glm::vec3 nn(0.0f, 1.0f, 0.0f);
            if (!normals.empty()) {
                nn = normalMatrix *
                     glm::vec3(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
                nn.x = -nn.x;
                // Normalizing a zero vector would divide by zero, so such a normal points up.
                nn = glm::length(nn) > 0.0f ? glm::normalize(nn) : glm::vec3(0, 1, 0);
            }
            out_.normals.push_back(nn);
            // glTF puts the texture's first row at v = 0; the engine's v grows upward.
            out_.uvs.push_back(uvs.empty() ? glm::vec2(0.0f)
                                           : glm::vec2(uvs[2 * i], 1.0f - uvs[2 * i + 1]));
        }
        // A mirrored node (negative determinant) turns its winding over a second time.
        const bool flip = glm::determinant(glm::mat3(world)) >= 0.0f;
        // One or two indices left over at the end are ignored.
        for (size_t t = 0; t + 2 < indices.size(); t += 3) {
            const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
            // Tested before `base` is added; afterwards a bad index could quietly land on another
            // primitive's vertex.
            if (a >= count || b >= count || c >= count) {
                error = "an index points past the primitive's vertices";
                return false;
            }
            // Mirroring x reverses the winding, so an ordinary node has its last two corners
            // swapped to restore it: 0, 1, 2 becomes 0, 2, 1. Under a mirrored node the two
            // reversals cancel and the order stays.
            if (flip)
                out_.indices.insert(out_.indices.end(), {base + a, base + c, base + b});
            else
                out_.indices.insert(out_.indices.end(), {base + a, base + b, base + c});
        }
        // Has to come after the loop above, since it reads this primitive's triangles from the
        // mesh.
        if (normals.empty()) FlatNormals(base);
        return true;
    }

    // Normals for a primitive without any: each vertex takes the sum of its faces' normals.
    void FlatNormals(uint32_t base) {
        // Clears the upward placeholders set in Primitive, which would otherwise tilt every sum.
        for (size_t i = base; i < out_.normals.size(); ++i) out_.normals[i] = glm::vec3(0.0f);
        for (size_t t = 0; t + 2 < out_.indices.size(); t += 3) {
            const uint32_t a = out_.indices[t], b = out_.indices[t + 1], c = out_.indices[t + 2];
            // Skips triangles of earlier primitives. Testing one corner is enough, because a
            // triangle's three indices share the same base.
            if (a < base) continue;
            // Left unnormalized on purpose of the sum: its length is twice the face's area, so
            // large faces weigh more. Vertices shared between faces come out smooth, unshared ones
            // flat.
            const glm::vec3 n = glm::cross(out_.positions[b] - out_.positions[a],
                                           out_.positions[c] - out_.positions[a]);
            out_.normals[a] += n;
            out_.normals[b] += n;
            out_.normals[c] += n;
        }
        // A vertex no face uses, or whose faces cancel out, gets the upward normal.
        for (size_t i = base; i < out_.normals.size(); ++i)
            out_.normals[i] = glm::length(out_.normals[i]) > 0.0f ? glm::normalize(out_.normals[i])
                                                                  : glm::vec3(0, 1, 0);
    }

    // Both are references, so the model and the mesh must outlive the importer.
    const tinygltf::Model& model_;
    Mesh& out_;
};

}  // namespace

std::shared_ptr<Mesh> GltfMesh::Load(const std::string& file, std::string& error) {
    tinygltf::TinyGLTF loader;
    loader.SetImageLoader(&IgnoreImage, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The comparison is case-sensitive: only a lower-case .glb is read as binary, and any other
    // name as JSON text.
    const bool binary = std::filesystem::path(file).extension() == ".glb";
    const bool ok = binary ? loader.LoadBinaryFromFile(&model, &err, &warn, file)
                           : loader.LoadASCIIFromFile(&model, &err, &warn, file);
    if (!ok) {
        // Falls back to the warnings when the loader gave no error text, then trims line ends so
        // the reason fits into a longer message.
        error = "not a readable glTF file: " + (err.empty() ? warn : err);
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
        return nullptr;
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::filesystem::path(file).stem().string();
    Importer importer(model, *mesh);
    // A file that names no default scene uses its first one.
    const int sceneIndex = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (sceneIndex < static_cast<int>(model.scenes.size())) {
        for (int node : model.scenes[static_cast<size_t>(sceneIndex)].nodes)
            if (!importer.Node(node, glm::mat4(1.0f), 0, error)) return nullptr;
    } else {
        // No scene: every node that no other node holds is a root.
        std::vector<bool> child(model.nodes.size(), false);
        // Marks each node that some other node lists as a child, ignoring indices out of range. If
        // node 0 holds node 1 and node 2 stands alone, the roots are 0 and 2.
        for (const tinygltf::Node& n : model.nodes)
            for (int c : n.children)
                if (c >= 0 && c < static_cast<int>(child.size()))
                    child[static_cast<size_t>(c)] = true;
        for (size_t i = 0; i < model.nodes.size(); ++i)
            if (!child[i] && !importer.Node(static_cast<int>(i), glm::mat4(1.0f), 0, error))
                return nullptr;
    }
    // Reached by files with only points or lines, or with a scene that has no meshes.
    if (mesh->indices.empty()) {
        error = "holds no triangles";
        return nullptr;
    }
    if (!mesh->Validate(&error)) return nullptr;
    return mesh;
}

}  // namespace engine
