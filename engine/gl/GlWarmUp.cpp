#include "engine/gl/GlWarmUp.h"

#include <algorithm>
#include <memory>
#include <vector>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/gl/GlRenderBackend.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Texture.h"

namespace engine::gl {

namespace {

// A camera at the origin looking along +z, the draws a few units in front of it: every draw is
// in view and inside the sun's shadow map, so none is culled.
constexpr float kFieldOfView = 60.0f;        // degrees
constexpr float kNear = 0.3f, kFar = 50.0f;  // world units
constexpr float kDrawDepth = 6.0f;           // world units in front of the camera
constexpr float kDrawSpacing = 1.0f;         // world units between the draws
// The UI's stand-in sprite: not a power of two a side, as most of the first frame's sprites
// (the white texture of plain images is one).
constexpr int kSpriteSide = 6;  // pixels
// The small frame's side, pixels, where the picture's is not a power of two, and where it is.
constexpr int kSmallSide = 72, kSmallPowerOfTwo = 64;
constexpr float kUiSide = 8.0f;     // pixels: the UI draws' boxes
constexpr float kTextSize = 24.0f;  // pixels
// Where the floor tile out of every shadow stands (world units, the camera at the origin).
constexpr glm::vec3 kFloorTileAt{0.0f, -0.5f, 3.5f};

// The camera of a race's first frame: the sun's shadows, the water blending in the shore band's
// foam, the three mesh shaders, an unlit textured one (the flags), a lit one out of every shadow
// (the laid tiles away from the runners), a label over a runner.
CameraFrame Camera(const Mesh& tile, const Texture& flag, int width, int height) {
    CameraFrame f;
    f.camera = "warm-up";
    f.pixelWidth = width;
    f.pixelHeight = height;
    f.nearClip = kNear;
    f.farClip = kFar;
    f.view = glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(0, 1, 0));
    f.projection =
        glm::perspectiveLH_NO(glm::radians(kFieldOfView),
                              static_cast<float>(width) / static_cast<float>(height), kNear, kFar);
    f.depthTextureMode = 1;  // the water's shore band
    f.clearFlags = CameraClearFlags::SolidColor;
    LightDraw sun;
    sun.direction = glm::normalize(glm::vec3(0.3f, -0.8f, 0.5f));
    sun.shadows = true;
    f.lights.push_back(sun);
    float x = -kDrawSpacing;
    for (const PropertyId shader : {kShaderStandard, kShaderUnlit, kShaderWater}) {
        MeshDraw d;
        d.mesh = &tile;
        d.shader = shader;
        d.model = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, kDrawDepth));
        d.firstProperty = static_cast<uint32_t>(f.properties.size());
        f.properties.push_back({kPropertyColor, glm::vec4(0.5f, 0.6f, 0.7f, 1.0f)});
        if (shader == kShaderWater)
            f.properties.push_back({kPropertyDeepWater, glm::vec4(0.1f, 0.2f, 0.4f, 1.0f)});
        d.propertyCount = static_cast<uint32_t>(f.properties.size()) - d.firstProperty;
        f.draws.push_back(d);
        x += kDrawSpacing;
    }
    MeshDraw flagDraw = f.draws[1];  // unlit
    flagDraw.texture = &flag;
    flagDraw.model = glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.0f, kDrawDepth));
    f.draws.push_back(flagDraw);
    // A lit floor tile casting none, nearer than the others and so up the sun from them: no
    // shadow reaches it, and it draws with the program without the shadow lookup.
    MeshDraw floorDraw = f.draws.front();
    floorDraw.castsShadows = false;
    floorDraw.model = glm::translate(glm::mat4(1.0f), kFloorTileAt);
    f.draws.push_back(floorDraw);
    LabelDraw label;
    label.runs = std::make_shared<const std::vector<TextRun>>(
        std::vector<TextRun>{{"1st", kTextSize, Color::White()}});
    label.model = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.0f, kDrawDepth));
    f.labels.push_back(label);
    return f;
}

// A canvas with a plain and a sprite image and an outlined text, or (`textOnly`) the text alone,
// which draws with the overlay's program for glyphs (the outline with the one for rims).
CanvasFrame Canvas(const Texture& sprite, int width, int height, bool textOnly) {
    CanvasFrame c;
    c.canvas = "warm-up";
    c.screenWidth = width;
    c.screenHeight = height;
    for (const Texture* texture : {static_cast<const Texture*>(nullptr), &sprite}) {
        if (textOnly) break;
        UiDraw d;
        d.kind = UiDrawKind::Image;
        d.rect = glm::vec4(texture ? kUiSide : 0.0f, 0.0f, kUiSide, kUiSide);
        d.color = Color::White();
        d.texture = texture;
        c.draws.push_back(d);
    }
    UiDraw text;
    text.kind = UiDrawKind::Text;
    text.rect = glm::vec4(0.0f, kUiSide, 8.0f * kUiSide, 4.0f * kUiSide);
    text.runs.push_back({"3 2 1", kTextSize, Color::White()});
    text.fontSize = kTextSize;
    text.outlineWidth = 2.0f;
    text.outlineColor = Color(0.0f, 0.0f, 0.0f, 0.5f);
    c.draws.push_back(text);
    return c;
}

std::shared_ptr<Texture> White(int width, int height, const char* name) {
    return Texture::FromPixels(
        width, height, std::vector<uint8_t>(static_cast<size_t>(width * height) * 4, 255), name);
}

}  // namespace

int WarmUpSide(int side) {
    const bool powerOfTwo = side > 0 && (side & (side - 1)) == 0;
    return std::min(side, powerOfTwo ? kSmallPowerOfTwo : kSmallSide);
}

void WarmUp(GlRenderBackend& renderer, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const std::shared_ptr<Mesh> tile = Mesh::HexPrism();
    // Two textures: one uploaded as a surface (mipmapped) and again as a sprite would keep its
    // mip levels, a kind of texture the game never samples.
    const std::shared_ptr<Texture> flag =
        White(kWarmUpFlagWidth, kWarmUpFlagHeight, "warm-up flag");
    const std::shared_ptr<Texture> sprite = White(kSpriteSide, kSpriteSide, "warm-up sprite");
    const int w = WarmUpSide(width), h = WarmUpSide(height);
    FrameInfo info;
    info.screenWidth = w;
    info.screenHeight = h;
    renderer.BeginFrame(info);
    renderer.SubmitCamera(Camera(*tile, *flag, w, h));
    renderer.SubmitCanvas(Canvas(*sprite, w, h, false));
    renderer.SubmitCanvas(Canvas(*sprite, w, h, true));
    renderer.EndFrame();
    renderer.SetPresentTarget(0, w, h);
    renderer.Present();
    // The real picture's targets, cleared and resolved once: their memory is the driver's now,
    // not in the game's first frame.
    if (w != width || h != height) {
        info.screenWidth = width;
        info.screenHeight = height;
        renderer.BeginFrame(info);
        renderer.EndFrame();
    }
    // The drawing itself is done now, not when the game's first frame waits for the picture.
    glFinish();
}

}  // namespace engine::gl
