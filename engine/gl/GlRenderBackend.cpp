#include "engine/gl/GlRenderBackend.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Log.h"
#include "engine/gl/GlDrawCulling.h"
#include "engine/gl/GlOverlay.h"
#include "engine/gl/GlShaderSources.h"
#include "engine/gl/GlShadowReach.h"
#include "engine/gl/GlUiPass.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/text/TextLayout.h"

// Multisampled textures, which the shader resolve reads, are desktop GL (and ES 3.1); the
// browser's WebGL2 headers have none. At run time IsEs() keeps ES contexts on the blit anyway.
#ifdef GL_TEXTURE_2D_MULTISAMPLE
#define HEXWAY_GL_MULTISAMPLE_TEXTURES 1
#else
#define HEXWAY_GL_MULTISAMPLE_TEXTURES 0
#endif

namespace engine::gl {

namespace {

// Makes `color` a multisampled colour texture bound to the current framebuffer, for the shader
// resolve to read; false (nothing made) where the headers have no such textures.
bool AttachMultisampledColorTexture(GLuint& color, int samples, int w, int h) {
#if HEXWAY_GL_MULTISAMPLE_TEXTURES
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, color);
    glTexImage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, samples, GL_RGBA8, w, h, GL_TRUE);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D_MULTISAMPLE, color,
                           0);
    return true;
#else
    (void)color, (void)samples, (void)w, (void)h;
    return false;
#endif
}

// Texture units.
constexpr GLint kUnitMain = 0, kUnitShadow = 1;
// How far from the camera (world units) the shadow map reaches: the course in
// view, not the horizon.
constexpr float kShadowDistance = 70.0f;
// How far the sea's swell lifts it (world units): surfaces that high under its mean level show.
constexpr float kSeaSwell = 0.1f;
// The shore band's foam, before lighting.
constexpr glm::vec3 kFoam{0.92f, 0.97f, 1.0f};
// How far past the terminator the sun's light wraps (as in the mesh shaders), cos units.
constexpr float kWrap = 0.35f;
// A sun lower than this (the sine of its height) has shadows too long to follow to the ground.
constexpr float kMinSunHeight = 0.05f;
// The sun of a frame without a directional light: from behind the camera's
// left, high.
constexpr glm::vec3 kDefaultSunForward{0.35f, -0.8f, 0.45f};
// Lit surfaces at least this large (bounding radius, world units: the islands, not the runners
// or the tiles) that a shadow may reach are drawn without the shadow lookup and again, with
// it, over the part of the picture where shadows may fall on them.
constexpr float kPatchRadius = 3.0f;

enum class Kind { Lit, Unlit, Water };

Kind KindOf(PropertyId shader) {
    if (shader == kShaderUnlit) return Kind::Unlit;
    if (shader == kShaderWater) return Kind::Water;
    return Kind::Lit;  // "Standard" and names we do not know
}

struct MeshProgram {
    GlShader shader;
    GLint viewProj = -1, lightViewProj = -1, time = -1, mainTex = -1, ambient = -1,
          sunDirection = -1, sunColor = -1, shadowMap = -1, lightCount = -1, lightPosition = -1,
          lightColor = -1, lightDirection = -1, lightInner = -1, cameraPosition = -1,
          deepWater = -1, shore = -1, seaLevel = -1, foamColor = -1;

    bool Build(const char* name, const char* defines, const char* fragment) {
        if (!shader.Build(name, shaders::kMeshVertex, fragment, defines)) return false;
        const GlShader& s = shader;
        viewProj = s.Uniform("uViewProj");
        lightViewProj = s.Uniform("uLightViewProj");
        time = s.Uniform("uTime");
        mainTex = s.Uniform("uMainTex");
        ambient = s.Uniform("uAmbient");
        sunDirection = s.Uniform("uSunDirection");
        sunColor = s.Uniform("uSunColor");
        shadowMap = s.Uniform("uShadowMap");
        lightCount = s.Uniform("uLightCount");
        lightPosition = s.Uniform("uLightPosition");
        lightColor = s.Uniform("uLightColor");
        lightDirection = s.Uniform("uLightDirection");
        lightInner = s.Uniform("uLightInner");
        cameraPosition = s.Uniform("uCameraPosition");
        deepWater = s.Uniform("uDeepWater");
        shore = s.Uniform("uShore");
        seaLevel = s.Uniform("uSeaLevel");
        foamColor = s.Uniform("uFoamColor");
        s.Use();
        glUniform1i(mainTex, kUnitMain);
        glUniform1i(shadowMap, kUnitShadow);
        return true;
    }
};

struct Batch {
    Kind kind = Kind::Lit;
    const GlMesh* mesh = nullptr;
    GLuint texture = 0;
    bool transparent = false;
    bool shadowed = false;      // a caster's shadow may fall on it: drawn with the shadow lookup
    glm::vec4 deepWater{0.0f};  // water only: drawn one by one
    // A shadow patch: one large surface drawn again, with the lookup, over the part of the
    // picture (x, y, width, height in pixels) where shadows may fall on it.
    bool patch = false;
    glm::ivec4 scissor{0};
    std::vector<MeshInstance> instances;
    size_t offset = 0;  // bytes into the instance buffer
};

// Batches by (kind, mesh, texture, transparent), their storage kept from frame
// to frame.
struct BatchList {
    std::vector<Batch> batches;
    size_t used = 0;
    size_t last = 0;  // the batch the previous draw went to (tiles come in runs)

    void Reset() {
        for (size_t i = 0; i < used; ++i) batches[i].instances.clear();
        used = 0;
        last = 0;
    }
    Batch& For(Kind kind, const GlMesh* mesh, GLuint texture, bool transparent,
               bool shadowed = false) {
        auto same = [&](const Batch& b) {
            return b.kind == kind && b.mesh == mesh && b.texture == texture &&
                   b.transparent == transparent && b.shadowed == shadowed && !b.patch &&
                   kind != Kind::Water;
        };
        if (last < used && same(batches[last])) return batches[last];
        for (size_t i = 0; i < used; ++i)
            if (same(batches[i])) return batches[last = i];
        last = used;
        return Fresh(kind, mesh, texture, transparent, shadowed);
    }
    // A shadow patch's batch: its own, never shared.
    Batch& Patch(const GlMesh* mesh, GLuint texture, const glm::ivec4& scissor) {
        Batch& b = Fresh(Kind::Lit, mesh, texture, false, true);
        b.patch = true;
        b.scissor = scissor;
        return b;
    }
    Batch& Fresh(Kind kind, const GlMesh* mesh, GLuint texture, bool transparent, bool shadowed) {
        if (used == batches.size()) batches.emplace_back();
        Batch& b = batches[used++];
        b.kind = kind;
        b.mesh = mesh;
        b.texture = texture;
        b.transparent = transparent;
        b.shadowed = shadowed;
        b.patch = false;
        b.instances.clear();
        return b;
    }
};

struct Caster {
    const GlMesh* mesh;
    MeshInstance instance;
    glm::vec3 centre;
    float radius;
};

// A draw in view, before it is given its batch.
struct Seen {
    Kind kind;
    const GlMesh* mesh;
    GLuint texture;
    bool transparent;
    MeshInstance instance;
    glm::vec3 centre;
    float radius;
    glm::vec4 deepWater;
};

// A shadow map caster's box as the sun sees it (the light's view: x, y across, z away from the
// sun): the box round its own box's corners. A flat island's is far tighter than its sphere's.
struct CasterBox {
    glm::vec2 lo, hi;
    float nearest;  // z of its point nearest the sun
    ShadowFootprint ground;
};

// The points where the edges of the frustum with `corners` (bit 0: x, 1: y, 2: near / far)
// cross or lie between the heights `bottom` and `top`: their bounds are the bounds of that part
// of the frustum. All eight corners when it has none (nothing in view between those heights).
const std::vector<glm::vec3>& ClipToHeights(const glm::vec3 (&corners)[8], float bottom, float top,
                                            std::vector<glm::vec3>& points) {
    points.clear();
    if (bottom <= top) {
        for (int i = 0; i < 8; ++i)
            for (const int bit : {1, 2, 4}) {
                if (i & bit) continue;
                const glm::vec3 a = corners[i], b = corners[i | bit];
                float t0 = 0.0f, t1 = 1.0f;
                const float dy = b.y - a.y;
                if (std::abs(dy) < 1e-6f) {
                    if (a.y < bottom || a.y > top) continue;
                } else {
                    float ta = (bottom - a.y) / dy, tb = (top - a.y) / dy;
                    if (ta > tb) std::swap(ta, tb);
                    t0 = std::max(t0, ta);
                    t1 = std::min(t1, tb);
                    if (t0 > t1) continue;
                }
                points.push_back(a + (b - a) * t0);
                points.push_back(a + (b - a) * t1);
            }
    }
    if (points.empty()) points.assign(std::begin(corners), std::end(corners));
    return points;
}

// The multisampled picture. Its colour is a texture when the resolve shader reads it, else a
// renderbuffer that glBlitFramebuffer resolves.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    bool colorIsTexture = false;
    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color && colorIsTexture) glDeleteTextures(1, &color);
        if (color && !colorIsTexture) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        colorIsTexture = false;
    }
};

bool FramebufferComplete(const char* what) {
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error(std::string("GL backend: the ") + what + " framebuffer is incomplete (status " +
               std::to_string(status) + ")");
    return false;
}

// A shadow map of `size` x `size` texels and a framebuffer that draws only into it. It compares
// in the sampler, filtered linearly so that each tap is a 2 x 2 blend of compares. Float depths:
// a software sampler reads them as they are, where 24-bit ones are unpacked for every texel of
// every tap.
void MakeShadowTarget(int size, GLuint& texture, GLuint& fbo) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    FramebufferComplete("shadow");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A world label laid out: its glyphs and where their layout pixels go in the world.
struct LaidLabel {
    TextLayoutResult text;
    glm::mat4 placement{1.0f};
};

// A dark rim around the names' letters, a pixel and a half wide, so that white names read over
// pale sand as well as over the sea.
constexpr float kLabelRimPixels = 1.5f;
constexpr Color kLabelRim{0.08f, 0.1f, 0.16f, 0.75f};

// A world label's glyphs in its object's plane (x right, y up:
// BillboardBehaviour turns that toward the camera), rasterised at about the
// pixels the label covers where it stands so that it is sharp near and far. False when it does
// not show.
bool LayLabel(const LabelDraw& l, const glm::mat4& viewProj, float pixelsPerUnit, LaidLabel& out) {
    // TextMesh: characterSize world units per 10 points.
    constexpr float kUnitsPerPointPerCharacterSize = 0.1f;
    // Glyphs from a pixel (far away) to a few times the size they are authored at
    // (close up).
    constexpr float kMinPixelsPerPoint = 0.02f, kMaxPixelsPerPoint = 4.0f;
    if (!l.runs || l.runs->empty()) return false;
    const glm::vec4 clip = viewProj * l.model[3];
    if (clip.w <= 1e-4f) return false;  // behind the camera
    const float localPerPoint = l.characterSize * kUnitsPerPointPerCharacterSize;
    const float worldPerPoint = localPerPoint * glm::length(glm::vec3(l.model[1]));
    if (!(worldPerPoint > 0.0f)) return false;
    // A name changes size every frame as the camera and its runner move; rasterising each size
    // it passes through would fill the glyph atlas within a few races (the podium close-up
    // alone passes through dozens). Glyphs come from a ladder of sizes an eighth of an octave
    // apart, the step at or above the size shown, and are drawn at most 9 % smaller than made.
    constexpr float kRasterStepsPerOctave = 8.0f;
    const float shownPerPoint =
        std::clamp(worldPerPoint * pixelsPerUnit / clip.w, kMinPixelsPerPoint, kMaxPixelsPerPoint);
    const float pixelsPerPoint = std::exp2(
        std::ceil(std::log2(shownPerPoint) * kRasterStepsPerOctave) / kRasterStepsPerOctave);
    TextLayoutOptions options;
    options.alignment = l.anchor;
    options.wrap = false;
    options.sizeScale = pixelsPerPoint;
    out.text = LayoutText(*l.runs, l.font, glm::vec4(0.0f), options);
    out.placement = glm::scale(
        l.model, glm::vec3(localPerPoint / pixelsPerPoint, localPerPoint / pixelsPerPoint, 1.0f));
    return !out.text.quads.empty();
}

}  // namespace

struct GlRenderBackend::Impl {
    // [kind][textured][local lights][shadowed]: a software rasteriser runs every instruction of
    // a program on every pixel it shades, so surfaces without a texture skip the fetch, frames
    // without point or spot lights skip their loop (the unlit programs ignore that index) and
    // surfaces no shadow reaches skip the shadow lookup (only lit ones take shadows).
    // Unlit surfaces without a texture (the runners' eyes, the finish's lamps: few pixels) draw
    // with the textured program and the white texture, so that the first picture waits on one
    // unlit program, not two.
    MeshProgram programs[3][2][2][2];
    bool programTried[3][2][2][2] = {};  // built, or failed to build (logged once)

    // Built at its first use; empty when it does not build.
    const MeshProgram& Program(Kind kind, bool textured, bool lights, bool shadowed) {
        if (kind == Kind::Unlit) {
            textured = true;
            lights = false;
        }
        if (kind != Kind::Lit) shadowed = false;
        MeshProgram& p = programs[static_cast<int>(kind)][textured][lights][shadowed];
        bool& tried = programTried[static_cast<int>(kind)][textured][lights][shadowed];
        if (tried) return p;
        tried = true;
        std::string name = kind == Kind::Lit ? "lit" : kind == Kind::Water ? "water" : "unlit";
        std::string defines = kind == Kind::Unlit ? "" : "#define LIT 1\n";
        if (kind == Kind::Water) defines += "#define WATER 1\n";
        if (textured) {
            name += ", textured";
            defines += "#define TEXTURED 1\n";
        }
        if (lights) {
            name += ", lights";
            defines += "#define LOCAL_LIGHTS 1\n";
        }
        if (shadowed) {
            name += ", shadowed";
            defines += "#define SHADOWED 1\n";
        }
        p.Build(name.c_str(), defines.c_str(), shaders::kMeshFragment);
        return p;
    }
    GlShader depth, particles, blit;
    // The multisampled picture into the single-sampled one, where the context can sample a
    // multisampled texture (desktop GL; OpenGL ES 3.0 cannot, and resolves by glBlitFramebuffer).
    // Mesa's software rasteriser compiles its own program for a blit's resolve at every start
    // (tens of milliseconds in front of the first picture; its disk cache keeps the game's
    // programs, not that one), and the resolve costs the same per pixel either way.
    GlShader resolve;
    // World labels and debug lines (and, between cameras, the canvases).
    GlOverlay overlay;
    GLint depthViewProj = -1;
    GLint particleViewProj = -1, particleRight = -1, particleUp = -1;
    GLint blitPicture = -1;

    // The multisampled picture cameras draw into, and its resolved copy (a texture). Its alpha
    // carries the shore band's foam from the opaque surfaces to the sea drawn over them; the
    // finished picture is opaque.
    Target msaa;
    GLuint pictureFbo = 0, pictureTexture = 0, pictureDepth = 0;
    // The shadow map.
    GLuint shadowFbo = 0, shadowTexture = 0;
    int shadowSize = 2048;
    bool pictureCleared = false;  // this frame
    int width = 0, height = 0;

    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;  // bytes
    GLuint particleVao = 0, particleQuad = 0, particleBuffer = 0;
    size_t particleCapacity = 0;
    GLuint emptyVao = 0;

    BatchList main, shadow;
    std::vector<Caster> casters;         // opaque lit draws, for the shadow map once it is fitted
    std::vector<Seen> seen;              // the draws in view
    std::vector<CasterBox> casterBoxes;  // the shadow map's casters, by lo.x
    std::vector<glm::vec3> fitPoints;    // scratch for fitting it
    std::vector<uint32_t> order;         // main's batches in drawing order
    std::vector<MeshInstance> upload;
    std::vector<LaidLabel> labels;  // this camera's, the first `labelCount` of them
    size_t labelCount = 0;
    struct ParticleVertex {
        glm::vec4 centerSize;
        glm::vec4 color;
    };
    std::vector<ParticleVertex> particleData;

    void Resize(int w, int h, int samples) {
        const bool textureColor = static_cast<bool>(resolve);
        if (w == width && h == height) return;
        width = w;
        height = h;
        msaa.Free();
        if (pictureFbo) glDeleteFramebuffers(1, &pictureFbo);
        if (pictureTexture) glDeleteTextures(1, &pictureTexture);
        if (pictureDepth) glDeleteRenderbuffers(1, &pictureDepth);
        pictureFbo = pictureTexture = pictureDepth = 0;

        glGenTextures(1, &pictureTexture);
        glBindTexture(GL_TEXTURE_2D, pictureTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenFramebuffers(1, &pictureFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, pictureFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictureTexture,
                               0);
        if (samples <= 1) {
            // Without multisampling the cameras draw straight into the picture.
            glGenRenderbuffers(1, &pictureDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, pictureDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      pictureDepth);
        }
        FramebufferComplete("picture");

        if (samples > 1) {
            glGenFramebuffers(1, &msaa.fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, msaa.fbo);
            if (textureColor && AttachMultisampledColorTexture(msaa.color, samples, w, h)) {
                msaa.colorIsTexture = true;
            } else {
                glGenRenderbuffers(1, &msaa.color);
                glBindRenderbuffer(GL_RENDERBUFFER, msaa.color);
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                          msaa.color);
            }
            glGenRenderbuffers(1, &msaa.depth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaa.depth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      msaa.depth);
            FramebufferComplete("multisampled picture");
        }
    }

    GLuint DrawFbo() const { return msaa.fbo ? msaa.fbo : pictureFbo; }

    // The picture and its depth before anything has drawn this frame (DrawFbo bound): a frame
    // without cameras shows black, not last frame's picture.
    void ClearBlack() {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        pictureCleared = true;
    }

    void MakeShadowMap(int size) {
        shadowSize = size;
        MakeShadowTarget(size, shadowTexture, shadowFbo);
    }

    // Uploads every batch's instances into one buffer and notes each batch's
    // offset.
    void UploadInstances(BatchList& list) {
        upload.clear();
        for (size_t i = 0; i < list.used; ++i) {
            Batch& b = list.batches[i];
            b.offset = upload.size() * sizeof(MeshInstance);
            upload.insert(upload.end(), b.instances.begin(), b.instances.end());
        }
        const size_t bytes = upload.size() * sizeof(MeshInstance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        } else {
            // Orphan last pass's storage so the driver need not wait for it.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload.data());
    }
};

GlRenderBackend::GlRenderBackend(const GlBackendOptions& options)
    : impl_(std::make_unique<Impl>()) {
    Impl& m = *impl_;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples_ = std::min(options.msaaSamples, static_cast<int>(maxSamples));
    if (samples_ <= 1) samples_ = 0;
#if HEXWAY_GL_MULTISAMPLE_TEXTURES
    if (samples_ && options.shaderResolve && !IsEs()) {
        GLint maxTextureSamples = 0;
        glGetIntegerv(GL_MAX_COLOR_TEXTURE_SAMPLES, &maxTextureSamples);
        if (maxTextureSamples >= samples_) {
            const std::string defines = "#define SAMPLES " + std::to_string(samples_) + "\n";
            if (m.resolve.Build("resolve", shaders::kBlitVertex, shaders::kResolveFragment,
                                defines)) {
                m.resolve.Use();
                glUniform1i(m.resolve.Uniform("uPicture"), 0);
            }
        }
    }
#endif

    // What a race's first frame draws with; the rest (textured lit surfaces, point and spot
    // lights) are built at their first use: each program built costs the first picture a
    // compilation.
    m.Program(Kind::Lit, false, false, true);
    m.Program(Kind::Lit, false, false, false);
    m.Program(Kind::Unlit, true, false, false);
    m.Program(Kind::Water, false, false, false);
    if (m.depth.Build("depth", shaders::kMeshVertex, shaders::kDepthFragment))
        m.depthViewProj = m.depth.Uniform("uViewProj");
    if (m.particles.Build("particles", shaders::kParticleVertex, shaders::kParticleFragment)) {
        m.particleViewProj = m.particles.Uniform("uViewProj");
        m.particleRight = m.particles.Uniform("uCameraRight");
        m.particleUp = m.particles.Uniform("uCameraUp");
    }
    if (m.blit.Build("present", shaders::kBlitVertex, shaders::kBlitFragment)) {
        m.blitPicture = m.blit.Uniform("uPicture");
        m.blit.Use();
        glUniform1i(m.blitPicture, 0);
    }
    glUseProgram(0);

    glGenBuffers(1, &m.instanceBuffer);
    m.MakeShadowMap(std::max(options.shadowMapSize, 256));

    glGenVertexArrays(1, &m.particleVao);
    glBindVertexArray(m.particleVao);
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenBuffers(1, &m.particleQuad);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleQuad);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &m.particleBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, m.particleBuffer);
    const auto pstride = static_cast<GLsizei>(sizeof(Impl::ParticleVertex));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, pstride, nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, pstride,
                          reinterpret_cast<const void*>(sizeof(glm::vec4)));
    glVertexAttribDivisor(2, 1);

    glGenVertexArrays(1, &m.emptyVao);
    glBindVertexArray(0);
    ui_ = std::make_unique<GlUiPass>(textures_, m.overlay);
}

GlRenderBackend::~GlRenderBackend() {
    Impl& m = *impl_;
    m.msaa.Free();
    const GLuint fbos[] = {m.pictureFbo, m.shadowFbo};
    glDeleteFramebuffers(2, fbos);
    const GLuint textures[] = {m.pictureTexture, m.shadowTexture};
    glDeleteTextures(2, textures);
    if (m.pictureDepth) glDeleteRenderbuffers(1, &m.pictureDepth);
    const GLuint buffers[] = {m.instanceBuffer, m.particleQuad, m.particleBuffer};
    glDeleteBuffers(3, buffers);
    const GLuint vaos[] = {m.particleVao, m.emptyVao};
    glDeleteVertexArrays(2, vaos);
}

void GlRenderBackend::SetPresentTarget(GLuint framebuffer, int width, int height) {
    presentTarget_ = framebuffer;
    presentWidth_ = width;
    presentHeight_ = height;
}

void GlRenderBackend::BeginFrame(const FrameInfo& info) {
    inFrame_ = true;
    resolved_ = false;
    stats_ = {};
    width_ = std::max(info.screenWidth, 1);
    height_ = std::max(info.screenHeight, 1);
    impl_->Resize(width_, height_, samples_);
    time_ = info.time;
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->DrawFbo());
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Cleared by the first camera (whose own clear is usually the whole picture's), or black
    // when none comes: clearing a multisampled picture twice costs a software rasteriser as much
    // as drawing the course's islands.
    impl_->pictureCleared = false;
}

void GlRenderBackend::SubmitCamera(const CameraFrame& f) {
    if (!inFrame_) return;
    Impl& m = *impl_;
    const glm::mat4 viewProj = f.projection * f.view;
    const GlFrustum viewFrustum(viewProj);

    // The sun: the first directional light, else the default one.
    glm::vec3 sunForward = glm::normalize(kDefaultSunForward);
    glm::vec3 sunColor(0.85f, 0.82f, 0.75f);
    bool shadows = true;
    const LightDraw* sun = nullptr;
    for (const LightDraw& l : f.lights)
        if (l.type == LightType::Directional) {
            sun = &l;
            break;
        }
    if (sun) {
        sunForward = glm::normalize(sun->direction);
        sunColor = glm::vec3(sun->color.r, sun->color.g, sun->color.b) * sun->intensity;
        shadows = sun->shadows;
    }

    // Sort the draws into batches.
    m.main.Reset();
    m.shadow.Reset();
    m.casters.clear();
    m.seen.clear();
    bool hasWater = false;
    // The heights that take shadows in view: from the sea's surface (nothing under it shows) or
    // the lowest surface in view up to the highest.
    float seaLevel = -1e30f, lowest = 1e30f, highest = -1e30f;
    for (const MeshDraw& d : f.draws) {
        if (!d.mesh) continue;
        const GlMesh* gm = meshes_.Get(*d.mesh);
        if (!gm) continue;
        glm::vec4 deep(0.0f);
        const MeshInstance inst = InstanceOf(f, d, &deep);
        if (Invisible(inst)) continue;
        const Kind kind = KindOf(d.shader);
        const auto [centre, radius] = BoundsOf(*gm, d.model);
        const bool transparent = inst.params.x < 1.0f || inst.tint.a < 1.0f;
        const GLuint tex = d.texture ? textures_.Get(*d.texture, TextureUse::Surface) : 0;
        if (viewFrustum.Sees(centre, radius)) {
            m.seen.push_back({kind, gm, tex, transparent, inst, centre, radius, deep});
            if (kind == Kind::Water) {
                hasWater = true;
                seaLevel = std::max(seaLevel, centre.y);
            } else {
                lowest = std::min(lowest, centre.y - radius);
                highest = std::max(highest, centre.y + radius);
            }
        }
        if (shadows && d.castsShadows && kind == Kind::Lit && !transparent)
            m.casters.push_back({gm, inst, centre, radius});
    }

    // The shadow map covers the part of the camera's frustum, out to kShadowDistance, between
    // those heights: the course in view, not the sky above it or the sea bed under it, so that
    // its texels are spent where shadows fall.
    const float shadowBottom = std::max(lowest, seaLevel - kSeaSwell);
    glm::mat4 lightViewProj(1.0f), lightView(1.0f);
    float texelSize = 0.0f;  // world units
    if (shadows) {
        const glm::mat4 inv = glm::inverse(viewProj);
        const float shadowFar = std::min(f.farClip, kShadowDistance);
        // NDC depth of shadowFar in the camera's projection.
        const glm::vec4 farClip = f.projection * glm::vec4(0.0f, 0.0f, shadowFar, 1.0f);
        const float farNdc = farClip.z / farClip.w;
        glm::vec3 corners[8];
        glm::vec3 centre(0.0f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 ndc((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                (i & 4) ? farNdc : -1.0f, 1.0f);
            const glm::vec4 w = inv * ndc;
            corners[i] = glm::vec3(w) / w.w;
            centre += corners[i] / 8.0f;
        }
        const glm::vec3 up =
            std::abs(sunForward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
        lightView = glm::lookAtLH(centre - sunForward * 100.0f, centre, up);
        const std::vector<glm::vec3>& inView =
            ClipToHeights(corners, shadowBottom, highest, m.fitPoints);
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const glm::vec3& c : inView) {
            const glm::vec3 p = glm::vec3(lightView * glm::vec4(c, 1.0f));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        texelSize = std::max(hi.x - lo.x, hi.y - lo.y) / static_cast<float>(m.shadowSize);
        // Casters up to 100 units toward the sun still shade the view.
        lightViewProj =
            glm::orthoLH_NO(lo.x, hi.x, lo.y, hi.y, std::max(hi.z - 300.0f, 0.0f), hi.z) *
            lightView;
    }
    // A caster's shadow runs from it down the sun's rays to the lowest height that takes shadows
    // in view: one whose whole run is outside the camera's frustum shades nothing seen.
    const bool sweep = sunForward.y < -kMinSunHeight;
    const GlFrustum lightFrustum(lightViewProj);
    m.casterBoxes.clear();
    for (const Caster& c : m.casters) {
        if (!lightFrustum.Sees(c.centre, c.radius)) continue;
        if (sweep) {
            const float run = (c.centre.y + c.radius - shadowBottom) / -sunForward.y;
            if (run < 0.0f ||
                !viewFrustum.SeesSweep(c.centre, c.centre + sunForward * run, c.radius))
                continue;
        }
        m.shadow.For(Kind::Lit, c.mesh, 0, false).instances.push_back(c.instance);
        const glm::mat4 toLight = lightView * c.instance.model;
        CasterBox box{glm::vec2(1e30f), glm::vec2(-1e30f), 1e30f,
                      FootprintOf(c.mesh->center, c.mesh->extents, c.instance.model)};
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner =
                c.mesh->center + c.mesh->extents * glm::vec3((i & 1) ? 1.0f : -1.0f,
                                                             (i & 2) ? 1.0f : -1.0f,
                                                             (i & 4) ? 1.0f : -1.0f);
            const glm::vec3 p = glm::vec3(toLight * glm::vec4(corner, 1.0f));
            box.lo = glm::min(box.lo, glm::vec2(p));
            box.hi = glm::max(box.hi, glm::vec2(p));
            box.nearest = std::min(box.nearest, p.z);
        }
        m.casterBoxes.push_back(box);
    }
    std::sort(m.casterBoxes.begin(), m.casterBoxes.end(),
              [](const CasterBox& a, const CasterBox& b) { return a.lo.x < b.lo.x; });
    // A surface takes a shadow only where a caster lies between it and the sun: where, seen from
    // the sun, the caster's box and the surface's sphere overlap (give or take the two texels the
    // filtered lookup reads) and the caster's nearest point is nearer the sun than the surface's
    // farthest; and, where the sun is high enough to follow its shadows to the ground, where the
    // caster's shadow on the ground can reach it (GlShadowReach: a flat island's box as the sun
    // sees it takes in most of the bridges round it, its shadow only their edges). Surfaces no
    // caster reaches are drawn without the lookup, lit as the lookup would have left them.
    const float reach = 2.0f * texelSize;
    // The lookup's reach across the ground: a texel across the sun's rays spans 1 / height of
    // the sun along them.
    const float groundReach = sweep ? reach / -sunForward.y : 0.0f;
    // `v`'s box in the world from the lowest height that shows its light: under the sea's surface
    // an opaque surface shows the sea's colour or the shore band's foam, neither lit by the sun
    // (a fading tile is drawn over the sea, and shows all the way down).
    auto shownBox = [&](const Seen& v) {
        ShadowFootprint box = FootprintOf(v.mesh->center, v.mesh->extents, v.instance.model);
        if (!v.transparent) box.bottom = std::max(box.bottom, std::min(shadowBottom, box.top));
        return box;
    };
    auto shadowed = [&](const Seen& v) {
        if (v.kind != Kind::Lit) return false;
        const glm::vec3 p = glm::vec3(lightView * glm::vec4(v.centre, 1.0f));
        const float far = p.z + v.radius, span = v.radius + reach;
        const glm::vec2 lo = glm::vec2(p) - span, hi = glm::vec2(p) + span;
        const ShadowFootprint ground = sweep ? shownBox(v) : ShadowFootprint{};
        for (const CasterBox& b : m.casterBoxes) {
            if (b.lo.x >= hi.x) break;  // and every box after it
            if (b.hi.x > lo.x && b.lo.y < hi.y && b.hi.y > lo.y && b.nearest < far &&
                (!sweep || MayShade(b.ground, sunForward, ground, groundReach)))
                return true;
        }
        return false;
    };
    // The pixels of `v` where any caster's shadow may fall lie in the picture's rectangle
    // `scissor` (x, y, width, height; empty when none are in view): false when that part of it
    // reaches behind the camera.
    auto shadowPatch = [&](const Seen& v, glm::ivec4& scissor) {
        const ShadowFootprint box = shownBox(v);
        ShadowFootprint area;
        for (const CasterBox& b : m.casterBoxes) {
            const ShadowFootprint on = ShadowOn(b.ground, sunForward, box, groundReach);
            area.lo = glm::min(area.lo, on.lo);
            area.hi = glm::max(area.hi, on.hi);
        }
        scissor = glm::ivec4(0);
        if (area.lo.x > area.hi.x || area.lo.y > area.hi.y) return true;
        glm::vec2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const glm::vec4 clip = viewProj * glm::vec4((i & 1) ? area.hi.x : area.lo.x,
                                                        (i & 2) ? box.top : box.bottom,
                                                        (i & 4) ? area.hi.y : area.lo.y, 1.0f);
            if (clip.w < 1e-3f) return false;
            const glm::vec2 ndc = glm::vec2(clip) / clip.w;
            lo = glm::min(lo, ndc);
            hi = glm::max(hi, ndc);
        }
        // Pixels, a pixel wider each side for the rasteriser's rounding.
        const glm::vec2 size(static_cast<float>(width_), static_cast<float>(height_));
        const glm::ivec2 from = glm::clamp(glm::ivec2(glm::floor((lo * 0.5f + 0.5f) * size)) - 1,
                                           glm::ivec2(0), glm::ivec2(size));
        const glm::ivec2 to = glm::clamp(glm::ivec2(glm::ceil((hi * 0.5f + 0.5f) * size)) + 1,
                                         glm::ivec2(0), glm::ivec2(size));
        if (to.x > from.x && to.y > from.y) scissor = glm::ivec4(from, to - from);
        return true;
    };
    for (const Seen& v : m.seen) {
        bool lookup = shadowed(v);
        glm::ivec4 scissor;
        if (lookup && sweep && !v.transparent && v.radius >= kPatchRadius &&
            shadowPatch(v, scissor)) {
            lookup = false;
            if (scissor.z > 0)
                m.main.Patch(v.mesh, v.texture, scissor).instances.push_back(v.instance);
        }
        Batch& b = m.main.For(v.kind, v.mesh, v.texture, v.transparent, lookup);
        b.instances.push_back(v.instance);
        if (v.kind == Kind::Water) b.deepWater = v.deepWater;
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const GLuint white = textures_.White();

    // `counted`: a colour-pass batch whose triangles count in the frame's figures (a shadow
    // patch draws again what they already count).
    auto drawBatch = [&](const Batch& b, bool colourPass, bool counted = true) {
        // The shadow map needs positions only: the mesh's copy with its corners shared.
        glBindVertexArray(colourPass ? b.mesh->vao : b.mesh->casterVao);
        GlMeshCache::PointInstances(m.instanceBuffer, b.offset);
        const auto count = static_cast<GLsizei>(b.instances.size());
        glDrawElementsInstanced(GL_TRIANGLES,
                                colourPass ? b.mesh->indexCount : b.mesh->casterIndexCount,
                                GL_UNSIGNED_INT, nullptr, count);
        ++stats_.drawCalls;
        if (colourPass && counted) {
            ++stats_.meshBatches;
            stats_.instances += count;
            stats_.triangles += count * (b.mesh->indexCount / 3);
        }
    };

    // 1. Shadow map.
    if (shadows && m.shadow.used) {
        m.UploadInstances(m.shadow);
        glBindFramebuffer(GL_FRAMEBUFFER, m.shadowFbo);
        glViewport(0, 0, m.shadowSize, m.shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The outermost texels stay cleared: the sampler clamps to them, so what lies outside
        // the map is lit without a test per pixel.
        glEnable(GL_SCISSOR_TEST);
        glScissor(1, 1, m.shadowSize - 2, m.shadowSize - 2);
        // Back faces into the map keep lit surfaces from shadowing themselves, and each closed
        // mesh is drawn into it once, not twice. The light's view is left-handed like the
        // camera's, so outward faces are clockwise there too.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 2.0f);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_FRONT);
        m.depth.Use();
        glUniformMatrix4fv(m.depthViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        for (size_t i = 0; i < m.shadow.used; ++i) {
            stats_.shadowCasters += static_cast<int>(m.shadow.batches[i].instances.size());
            drawBatch(m.shadow.batches[i], false);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_SCISSOR_TEST);
        glCullFace(GL_BACK);
    }

    // 2. Colour. Opaque batches write depth as they go and hidden pixels are rejected before
    // they are shaded, so they are drawn small meshes first: the runners, their stacks and the
    // tiles stand on the islands and the sea, and mostly hide those rather than the other way
    // round. (A depth-only pass first costs more than the few pixels drawn twice: the course is
    // seen from above and overlaps little, and tiled phone GPUs hide surfaces themselves.)
    m.order.clear();
    for (uint32_t i = 0; i < m.main.used; ++i) m.order.push_back(i);
    // Blended batches keep the order they came in.
    auto rank = [&](uint32_t i) {
        const Batch& b = m.main.batches[i];
        return b.transparent ? 2 : b.kind == Kind::Water ? 1 : 0;
    };
    std::sort(m.order.begin(), m.order.end(), [&](uint32_t x, uint32_t y) {
        const int rx = rank(x), ry = rank(y);
        if (rx != ry) return rx < ry;
        if (rx == 0 && m.main.batches[x].mesh->radius != m.main.batches[y].mesh->radius)
            return m.main.batches[x].mesh->radius < m.main.batches[y].mesh->radius;
        return x < y;
    });
    m.UploadInstances(m.main);
    // Only faces toward the camera: meshes wind outward faces so that cross(b - a, c - a) points
    // out, which in this left-handed space is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindFramebuffer(GL_FRAMEBUFFER, m.DrawFbo());
    glViewport(0, 0, width_, height_);
    // The shore band: the opaque surfaces under the sea leave its foam in the picture's alpha,
    // and the sea blends it in (no copy of the scene's depth, and no pass over the picture
    // between the opaque surfaces and the sea).
    const bool shore = hasWater && (f.depthTextureMode & kDepthTextureDepth) != 0;
    if (f.clearFlags == CameraClearFlags::SolidColor) {
        // Alpha 0: no foam for the sea to blend in where nothing lies under it.
        glClearColor(f.background.r, f.background.g, f.background.b, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        m.pictureCleared = true;
    } else if (!m.pictureCleared) {
        m.ClearBlack();
    } else {
        if (f.clearFlags == CameraClearFlags::Depth) glClear(GL_DEPTH_BUFFER_BIT);
        if (shore) {
            // Over an earlier camera's picture, whose alpha is not this camera's foam.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
            glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
    }
    // The foam lit as the sea's flat surface is (the mesh shader's soft wrap of the sun, and the
    // ambient term), clamped as the picture will hold it.
    const float seaFacing = std::max((-sunForward.y + kWrap) / (1.0f + kWrap), 0.0f);
    const glm::vec3 foam =
        glm::min(kFoam * (sunColor * seaFacing + glm::vec3(f.ambient.r, f.ambient.g, f.ambient.b)),
                 glm::vec3(1.0f));
    glActiveTexture(GL_TEXTURE0 + kUnitShadow);
    glBindTexture(GL_TEXTURE_2D, m.shadowTexture);

    // Point and spot lights in the shaders' arrays.
    glm::vec4 lightPos[RenderSettings::kMaxLights], lightCol[RenderSettings::kMaxLights],
        lightDir[RenderSettings::kMaxLights];
    float lightInner[RenderSettings::kMaxLights];
    int lightCount = 0;
    for (const LightDraw& l : f.lights) {
        if (l.type == LightType::Directional || lightCount == RenderSettings::kMaxLights) continue;
        const bool spot = l.type == LightType::Spot;
        lightPos[lightCount] = glm::vec4(l.position, spot ? 1.0f : 0.0f);
        lightCol[lightCount] =
            glm::vec4(glm::vec3(l.color.r, l.color.g, l.color.b) * l.intensity, l.range);
        lightDir[lightCount] =
            glm::vec4(glm::normalize(l.direction), std::cos(glm::radians(l.spotAngle * 0.5f)));
        lightInner[lightCount] = std::cos(glm::radians(l.innerSpotAngle * 0.5f));
        ++lightCount;
    }
    auto setup = [&](const MeshProgram& p) {
        p.shader.Use();
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(p.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1f(p.time, time_);
        glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
        const glm::vec3 toSun = -sunForward;
        glUniform3fv(p.sunDirection, 1, glm::value_ptr(toSun));
        glUniform3fv(p.sunColor, 1, glm::value_ptr(sunColor));
        glUniform1i(p.lightCount, lightCount);
        if (lightCount) {
            glUniform4fv(p.lightPosition, lightCount, glm::value_ptr(lightPos[0]));
            glUniform4fv(p.lightColor, lightCount, glm::value_ptr(lightCol[0]));
            glUniform4fv(p.lightDirection, lightCount, glm::value_ptr(lightDir[0]));
            glUniform1fv(p.lightInner, lightCount, lightInner);
        }
        glUniform3fv(p.cameraPosition, 1, glm::value_ptr(f.position));
        glUniform1f(p.seaLevel, seaLevel);
        glUniform3fv(p.foamColor, 1, glm::value_ptr(foam));
    };
    auto programFor = [&](const Batch& b) -> const MeshProgram& {
        return m.Program(b.kind, b.texture != 0, lightCount > 0, b.shadowed);
    };
    auto drawPass = [&](bool transparent, bool waterPass) {
        const MeshProgram* current = nullptr;
        for (const uint32_t i : m.order) {
            const Batch& b = m.main.batches[i];
            if (b.patch || b.transparent != transparent || (b.kind == Kind::Water) != waterPass)
                continue;
            const MeshProgram& p = programFor(b);
            if (!p.shader) continue;
            if (&p != current) {
                setup(p);
                current = &p;
                // Blended surfaces are drawn over the sea: no foam.
                glUniform1f(p.shore, shore && !transparent ? 1.0f : 0.0f);
            }
            if (b.kind == Kind::Water) glUniform4fv(p.deepWater, 1, glm::value_ptr(b.deepWater));
            glActiveTexture(GL_TEXTURE0 + kUnitMain);
            glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white);
            drawBatch(b, true);
        }
    };
    drawPass(false, false);
    // The shadow patches over the large surfaces just drawn without the lookup: each again with
    // it inside its rectangle. The same positions give the same depths bit for bit, so the depth
    // test passes where the surface is the nearest, and nowhere else.
    glEnable(GL_SCISSOR_TEST);
    for (const uint32_t i : m.order) {
        const Batch& b = m.main.batches[i];
        if (!b.patch) continue;
        const MeshProgram& p = programFor(b);
        if (!p.shader) continue;
        setup(p);
        glUniform1f(p.shore, shore ? 1.0f : 0.0f);
        glActiveTexture(GL_TEXTURE0 + kUnitMain);
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : white);
        glScissor(b.scissor.x, b.scissor.y, b.scissor.z, b.scissor.w);
        drawBatch(b, true, false);
    }
    glDisable(GL_SCISSOR_TEST);
    // The sea over the foam the surfaces under it left: its colour where they left alpha 0, the
    // foam's where 1; the picture is opaque after it.
    if (shore) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_ONE_MINUS_DST_ALPHA, GL_DST_ALPHA, GL_ONE, GL_ZERO);
    }
    drawPass(false, true);
    drawPass(true, true);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawPass(true, false);

    // Labels and particles are seen from both sides.
    glDisable(GL_CULL_FACE);

    // 3. World labels, hidden by what stands in front of them.
    if (!f.labels.empty() && m.overlay) {
        m.overlay.Clear();
        m.overlay.Use(textures_.White());
        // Pixels per world unit at view depth 1 (the projection's vertical scale).
        const float pixelsPerUnit = 0.5f * static_cast<float>(height_) * f.projection[1][1];
        m.labelCount = 0;
        for (const LabelDraw& l : f.labels) {
            if (m.labelCount == m.labels.size()) m.labels.emplace_back();
            if (LayLabel(l, viewProj, pixelsPerUnit, m.labels[m.labelCount])) ++m.labelCount;
        }
        // Every rim under every name: two calls for all the labels.
        for (size_t i = 0; i < m.labelCount; ++i)
            m.overlay.Rim(m.labels[i].text, m.labels[i].placement, kLabelRimPixels, kLabelRim);
        for (size_t i = 0; i < m.labelCount; ++i)
            m.overlay.Glyphs(m.labels[i].text, m.labels[i].placement);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats_.drawCalls += m.overlay.Draw(viewProj);
    }

    // 4. Particles (quads face the camera by construction).
    if (!f.particles.empty() && m.particles) {
        const glm::vec3 right(f.view[0][0], f.view[1][0], f.view[2][0]);
        const glm::vec3 upv(f.view[0][1], f.view[1][1], f.view[2][1]);
        m.particles.Use();
        glUniformMatrix4fv(m.particleViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(m.particleRight, 1, glm::value_ptr(right));
        glUniform3fv(m.particleUp, 1, glm::value_ptr(upv));
        glBindVertexArray(m.particleVao);
        // Every effect's particles in one buffer: blended ones first, then added
        // ones, one call each (the sparks of a burst add light over the smoke they
        // rise from).
        m.particleData.clear();
        size_t alphaCount = 0;
        for (const ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
            for (const ParticleDraw& pd : f.particles) {
                const ParticleSystem* ps = pd.system.Get();
                if (!ps || ps->blendMode != blend) continue;
                for (const Particle& q : ps->particles())
                    m.particleData.push_back(
                        {glm::vec4(q.position, ps->SizeOf(q)), ps->ColorOf(q).ToVec4()});
            }
            if (blend == ParticleBlend::Alpha) alphaCount = m.particleData.size();
        }
        const size_t bytes = m.particleData.size() * sizeof(Impl::ParticleVertex);
        glBindBuffer(GL_ARRAY_BUFFER, m.particleBuffer);
        if (bytes > m.particleCapacity)
            m.particleCapacity = std::max(bytes, m.particleCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.particleCapacity), nullptr,
                     GL_STREAM_DRAW);
        if (bytes)
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            m.particleData.data());
        auto drawRange = [&](size_t first, size_t count) {
            if (!count) return;
            const auto stride = static_cast<GLsizei>(sizeof(Impl::ParticleVertex));
            const size_t offset = first * sizeof(Impl::ParticleVertex);
            glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset));
            glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(offset + sizeof(glm::vec4)));
            glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(count));
            ++stats_.drawCalls;
        };
        // The labels before them blend premultiplied colour; these quads are not premultiplied,
        // and their corners (alpha 0) would add their colour as a square around the dot.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        drawRange(0, alphaCount);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        drawRange(alphaCount, m.particleData.size() - alphaCount);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    // 5. Debug lines, over everything: outlines show through what hides them.
    if (gizmos_ && !Gizmos::Lines().empty() && m.overlay) {
        m.overlay.Clear();
        m.overlay.Use(textures_.White(), GL_LINES);
        for (const GizmoLine& l : Gizmos::Lines())
            m.overlay.Line(l.from, l.to, GlOverlay::Premultiplied(l.color));
        glDisable(GL_DEPTH_TEST);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats_.drawCalls += m.overlay.Draw(viewProj);
        glEnable(GL_DEPTH_TEST);
    }

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
}

void GlRenderBackend::SubmitCanvas(const CanvasFrame& frame) {
    if (!inFrame_) return;
    // Over the cameras' pictures (all of them are in: canvases come last), in the
    // order the canvases arrive (sortingOrder). The UI's edges are its sprites'
    // own, so it draws into the resolved picture and costs no multisampling.
    ResolvePicture();
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->pictureFbo);
    stats_.drawCalls += ui_->Draw(frame, width_, height_);
}

void GlRenderBackend::ResolvePicture() {
    Impl& m = *impl_;
    if (resolved_) return;
    resolved_ = true;
    if (!m.pictureCleared) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.DrawFbo());
        glViewport(0, 0, width_, height_);
        m.ClearBlack();
    }
    if (!m.msaa.fbo) return;
#if HEXWAY_GL_MULTISAMPLE_TEXTURES
    if (m.msaa.colorIsTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, m.pictureFbo);
        glViewport(0, 0, width_, height_);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        m.resolve.Use();
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, m.msaa.color);
        glBindVertexArray(m.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
        return;
    }
#endif
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.msaa.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m.pictureFbo);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
}

void GlRenderBackend::EndFrame() {
    if (!inFrame_) return;
    inFrame_ = false;
    ResolvePicture();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    meshes_.EndFrame();
    textures_.EndFrame();
    lastStats_ = stats_;
}

void GlRenderBackend::Present() {
    Impl& m = *impl_;
    if (!m.pictureTexture || !m.blit) return;
    glBindFramebuffer(GL_FRAMEBUFFER, presentTarget_);
    glViewport(0, 0, presentWidth_ > 0 ? presentWidth_ : width_,
               presentHeight_ > 0 ? presentHeight_ : height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    m.blit.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m.pictureTexture);
    glBindVertexArray(m.emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderBackend::WaitForGpu() {
    glFinish();
}

std::vector<uint8_t> GlRenderBackend::ReadPixels(int& width, int& height) {
    Impl& m = *impl_;
    width = m.width;
    height = m.height;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (rgba.empty()) return rgba;
    glBindFramebuffer(GL_FRAMEBUFFER, m.pictureFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The picture is opaque: its alpha only carried the shore's foam between passes.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    // GL's first row is the bottom one.
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * static_cast<size_t>(y);
        uint8_t* b = rgba.data() + row * static_cast<size_t>(height - 1 - y);
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
    return rgba;
}

}  // namespace engine::gl
