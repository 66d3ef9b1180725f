/*
 * Groups a camera frame's visible meshes and draws them with instancing in one flat colour,
 * counting calls and triangles as it goes. The constructor makes the offscreen target, the shader
 * and an instance buffer that has no storage yet. Each Draw then culls, gathers model matrices per
 * mesh, uploads them in one block and walks the same groups again to draw them. With multisampling
 * on, a blit copies the result into a single-sampled texture. The object holds GL names, so it
 * needs its context current from construction to destruction.
 */
#include "engine/gl/GlReferenceDraw.h"

#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/gl/GlDrawCulling.h"
#include "engine/gl/GlMeshCache.h"
#include "engine/gl/GlShader.h"
#include "engine/gl/GlShaderSources.h"

namespace engine::gl {

namespace {
constexpr const char* kFlatFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = vec4(0.8, 0.8, 0.8, 1.0);
}
)";
}  // namespace

struct GlReferenceDraw::Impl {
    GlMeshCache meshes;
    GlShader shader;
    GLint viewProj = -1;
    // The target drawn into and, when that is multisampled, the picture it resolves into.
    GLuint fbo = 0, color = 0, depth = 0, instances = 0;
    GLuint pictureFbo = 0, picture = 0;
    int width = 0, height = 0, samples = 0;
    int triangles = 0;  // in the last frame
    // Keyed by the mesh cache's entry. Lists are emptied rather than erased between frames, so
    // their storage is reused and an entry may have no instances.
    std::unordered_map<const GlMesh*, std::vector<MeshInstance>> byMesh;
    std::vector<MeshInstance> upload;
};

GlReferenceDraw::GlReferenceDraw(int width, int height, int samples)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    m.width = width;
    m.height = height;
    // 0 stands for no multisampling: a request of 1 becomes 0, while 4 stays 4. Zero samples gives
    // ordinary single-sampled renderbuffers below, and later tells Draw to skip the resolve.
    m.samples = samples > 1 ? samples : 0;
    m.shader.Build("reference", shaders::kMeshVertex, kFlatFragment);
    m.viewProj = m.shader.Uniform("uViewProj");
    glGenFramebuffers(1, &m.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glGenRenderbuffers(1, &m.color);
    glBindRenderbuffer(GL_RENDERBUFFER, m.color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m.samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m.color);
    glGenRenderbuffers(1, &m.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, m.samples, GL_DEPTH24_STENCIL8, width,
                                     height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              m.depth);
    if (m.samples) {
        glGenTextures(1, &m.picture);
        glBindTexture(GL_TEXTURE_2D, m.picture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glGenFramebuffers(1, &m.pictureFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, m.pictureFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m.picture, 0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGenBuffers(1, &m.instances);
}

int GlReferenceDraw::triangles() const {
    return impl_->triangles;
}

GlReferenceDraw::~GlReferenceDraw() {
    Impl& m = *impl_;
    glDeleteFramebuffers(1, &m.fbo);
    glDeleteRenderbuffers(1, &m.color);
    glDeleteRenderbuffers(1, &m.depth);
    if (m.pictureFbo) glDeleteFramebuffers(1, &m.pictureFbo);
    if (m.picture) glDeleteTextures(1, &m.picture);
    glDeleteBuffers(1, &m.instances);
}

int GlReferenceDraw::Draw(const CameraFrame& frame) {
    Impl& m = *impl_;
    for (auto& [mesh, list] : m.byMesh) list.clear();
    const glm::mat4 viewProj = frame.projection * frame.view;
    // The triangles the renderer's colour passes draw: what is in view and not faded away.
    const GlFrustum view(viewProj);
    for (const MeshDraw& d : frame.draws) {
        if (!d.mesh) continue;
        const GlMesh* g = m.meshes.Get(*d.mesh);
        // The fade test needs the full instance data, but the instance stored below sets only the
        // model matrix, which is enough for a flat colour.
        if (!g || Invisible(InstanceOf(frame, d))) continue;
        const WorldSphere bounds = BoundsOf(*g, d.model);
        if (!view.Sees(bounds.centre, bounds.radius)) continue;
        MeshInstance inst;
        inst.model = d.model;
        m.byMesh[g].push_back(inst);
    }
    m.upload.clear();
    // Lists are joined in the map's iteration order. The draw loop relies on that same order for
    // its offsets, so the map must not gain or lose entries between the two loops.
    for (auto& [mesh, list] : m.byMesh) m.upload.insert(m.upload.end(), list.begin(), list.end());
    glBindBuffer(GL_ARRAY_BUFFER, m.instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.upload.size() * sizeof(MeshInstance)),
                 m.upload.data(), GL_STREAM_DRAW);
    glBindFramebuffer(GL_FRAMEBUFFER, m.fbo);
    glViewport(0, 0, m.width, m.height);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glClearColor(0.2f, 0.3f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.shader.Use();
    glUniformMatrix4fv(m.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    int calls = 0, triangles = 0;
    size_t offset = 0;
    for (auto& [mesh, list] : m.byMesh) {
        if (list.empty()) continue;
        glBindVertexArray(mesh->vao);
        // Each mesh's instances start where the previous list ended: after a list of 3, the next
        // begins at 3 * sizeof(MeshInstance) bytes.
        GlMeshCache::PointInstances(m.instances, offset);
        glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(list.size()));
        offset += list.size() * sizeof(MeshInstance);
        ++calls;
        // Three indices make a triangle, so 5 instances of a 36-index mesh add 5 * 12 = 60.
        triangles += static_cast<int>(list.size()) * (mesh->indexCount / 3);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    if (m.samples) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.pictureFbo);
        // Source and destination rectangles match because a multisampled blit cannot scale.
        glBlitFramebuffer(0, 0, m.width, m.height, 0, 0, m.width, m.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Blocks until the GPU has finished, so time measured around Draw includes its work and not
    // just the submission.
    glFinish();
    m.meshes.EndFrame();
    m.triangles = triangles;
    // Counts instanced draws only; the clear and the resolve blit are left out.
    return calls;
}

}  // namespace engine::gl
