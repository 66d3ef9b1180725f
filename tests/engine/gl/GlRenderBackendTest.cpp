// The GL backend on a real context (SDL's offscreen driver, Mesa): each test builds a small world,
// steps it once or a few times and reads the finished picture back. They pin behaviour (what
// colour lands where), not golden pictures. Every case runs on OpenGL 3.3 core and on ES 3.0.
#include "engine/gl/GlRenderBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/HexGrid.h"
#include "engine/World.h"
#include "engine/gl/GlShader.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/TextMesh.h"
#include "tests/engine/gl/GlFixture.h"

using namespace engine;
using hexway_test::PixelBox;

namespace {

constexpr int kWidth = 160, kHeight = 240;

struct Rgb {
    float r, g, b;
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

class GlRenderBackendTest : public hexway_test::GlFixture {
protected:
    GlRenderBackendTest() : GlFixture(kWidth, kHeight) {}
    void SetUp() override {
        GlFixture::SetUp();
        if (HasFatalFailure()) return;
        SceneObject& o = world->CreateObject("Main Camera");
        o.tag = "MainCamera";
        camera = &o.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        o.transform().SetPosition({0.0f, 8.0f, -5.0f});
        o.transform().LookAt({0.0f, 0.0f, 0.0f});
    }

    static std::shared_ptr<Material> MakeMaterial(const char* shader, const Color& c) {
        auto m = std::make_shared<Material>(shader);
        m->SetColor(c);
        return m;
    }
    MeshRenderer& Add(const std::string& name, std::shared_ptr<Mesh> mesh,
                      std::shared_ptr<Material> material, const glm::vec3& at) {
        SceneObject& o = world->CreateObject(name);
        o.transform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterial = std::move(material);
        return r;
    }
    Rgb At(float x, float y) const {
        const glm::vec4 p = Pixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
        return {p.r, p.g, p.b};
    }
    Rgb AtWorld(const glm::vec3& p) const {
        const glm::vec3 s = camera->WorldToScreenPoint(p);
        return At(s.x, s.y);
    }
    static void ExpectNear(const Rgb& got, const Color& want, float tolerance, const char* what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    static constexpr Color kBackground{0.2f, 0.4f, 0.6f, 1.0f};
    static constexpr float kByte = 1.5f / 255.0f;
    Camera* camera = nullptr;
};

TEST_P(GlRenderBackendTest, AnEmptyPixelShowsTheCamerasBackground) {
    Add("tile", Mesh::HexPrism(), MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
    Draw();
    ExpectNear(At(2, 2), kBackground, kByte, "corner");
    ExpectNear(At(kWidth - 3, kHeight - 3), kBackground, kByte, "opposite corner");
    EXPECT_EQ(Pixel(2, 2).a, 1.0f) << "the picture is opaque";
}

// Each tile has its own material copy (as laid tiles do after a recolour), and each shows its own
// colour at its projected centre, all from one instanced call.
TEST_P(GlRenderBackendTest, TilesShowTheirOwnColourAtTheirProjectedCentresFromOneCall) {
    const Color colours[] = {{0.8f, 0.2f, 0.1f}, {0.1f, 0.7f, 0.3f}, {0.9f, 0.9f, 0.2f}};
    auto shared = MakeMaterial("Unlit", Color::White());
    auto mesh = Mesh::HexPrism(0.5f, 0.2f);
    std::vector<glm::vec3> centres;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at(static_cast<float>(i - 1) * 1.5f, 0.0f, 0.0f);
        Add("tile", mesh, shared, at).material().SetColor(colours[i]);
        centres.push_back(at + glm::vec3(0.0f, 0.1f, 0.0f));  // the top face
    }
    Draw();
    for (int i = 0; i < 3; ++i) ExpectNear(AtWorld(centres[i]), colours[i], kByte, "tile");
    EXPECT_EQ(backend->lastFrameStats().meshBatches, 1);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 1);  // unlit: no shadow map
    EXPECT_EQ(backend->lastFrameStats().instances, 3);
}

TEST_P(GlRenderBackendTest, AThousandRecolouredTilesAreOneInstancedCallPerMeshShaderAndTexture) {
    auto shared = MakeMaterial("Unlit", Color::White());
    auto mesh = Mesh::HexPrism(0.05f, 0.02f);
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 at(static_cast<float>(i % 50) * 0.1f - 2.5f, 0.0f,
                           static_cast<float>(i / 50) * 0.1f - 1.0f);
        Add("tile", mesh, shared, at)
            .material()
            .SetColor(Color(static_cast<float>(i % 7) / 7.0f, 0.5f, 0.5f));
    }
    auto box = Mesh::Box();
    Add("other", box, MakeMaterial("Unlit", Color::Blue()), {0, 0, 3});
    Draw();
    EXPECT_EQ(backend->lastFrameStats().meshBatches, 2);
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 2);  // unlit: no shadow map
    EXPECT_EQ(backend->lastFrameStats().instances, 1001);
}

// A fading tile is laid over whatever lies under it: at _Fade 0.5 it is halfway between its own
// colour and the water's.
TEST_P(GlRenderBackendTest, AFadedTileBlendsTowardTheWaterUnderIt) {
    const Color water(0.1f, 0.3f, 0.8f), tile(0.9f, 0.3f, 0.1f);
    Add("water", Mesh::Plane(40.0f, 1), MakeMaterial("Unlit", water), {0, -0.5f, 0});
    MeshRenderer& r = Add("tile", Mesh::HexPrism(), MakeMaterial("Unlit", tile), {0, 0, 0});
    const glm::vec3 top(0.0f, 0.1f, 0.0f);
    struct Case {
        float fade;
        Color expected;
    };
    for (const Case& c : {Case{1.0f, tile}, Case{0.5f, Lerp(water, tile, 0.5f)},
                          Case{0.25f, Lerp(water, tile, 0.25f)}, Case{0.0f, water}}) {
        r.material().SetFloat("_Fade", c.fade);
        Draw();
        ExpectNear(AtWorld(top), c.expected, 3.0f / 255.0f,
                   ("fade " + std::to_string(c.fade)).c_str());
    }
}

// Sun at 45 degrees from +x; a box above a lit floor: the floor where its shadow falls is darker
// than the same floor in the open, and exactly as bright once the sun casts no shadow.
// A caster's shadow darkens the floor where the sun's ray through it lands, also when the caster
// itself is out of view; a renderer that casts no shadows and a sun without them leave the floor
// lit.
TEST_P(GlRenderBackendTest, AShadowedPixelIsDarkerThanTheSameSurfaceLit) {
    RenderSettings::ambientLight = Color(0.25f, 0.25f, 0.25f);
    Add("floor", Mesh::Plane(30.0f, 1), MakeMaterial("Standard", Color::White()), {0, 0, 0});
    SceneObject& sunObj = world->CreateObject("sun");
    sunObj.transform().SetEulerAngles({45.0f, 90.0f, 0.0f});
    Light& sun = sunObj.AddComponent<Light>();
    const glm::vec3 d = sunObj.transform().forward();
    ASSERT_LT(d.y, -0.5f);
    // Where the shadow falls, in view.
    const glm::vec3 shadowed(2.0f, 0.0f, 0.0f);
    const glm::vec3 open = shadowed - glm::vec3(5.0f, 0.0f, 0.0f);
    struct Case {
        const char* what;
        float height;  // of the caster over the shadowed point, along the sun's ray
        bool castShadows, sunShadows, dark;
    };
    const Case cases[] = {
        {"a box over the floor", 2.0f, true, true, true},
        {"a box out of view up the sun's ray", 12.0f, true, true, true},
        {"a box that casts no shadows", 2.0f, false, true, false},
        {"a sun without shadows", 2.0f, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const glm::vec3 boxAt = shadowed - d * (k.height / -d.y);
        MeshRenderer& box =
            Add("box", Mesh::Box(glm::vec3(1.0f)), MakeMaterial("Standard", Color::White()), boxAt);
        box.castShadows = k.castShadows;
        sun.shadows = k.sunShadows;
        const glm::vec3 onScreen = camera->WorldToScreenPoint(boxAt);
        const bool inView = onScreen.z > 0.0f && onScreen.x >= 0.0f &&
                            onScreen.x < static_cast<float>(kWidth) && onScreen.y >= 0.0f &&
                            onScreen.y < static_cast<float>(kHeight);
        EXPECT_EQ(inView, k.height < 5.0f) << "the caster is where the case says";
        Draw();
        const float dark = AtWorld(shadowed).Luma(), lit = AtWorld(open).Luma();
        if (k.dark) {
            EXPECT_LT(dark, lit * 0.75f) << "shadowed " << dark << " lit " << lit;
            EXPECT_GT(dark, 0.05f);  // the ambient term still reaches it
        } else {
            EXPECT_NEAR(dark, lit, 2.0f / 255.0f);
        }
        world->DestroyImmediate(box.gameObject());
    }
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
}

// A surface as large as an island takes the shadows on it in a second pass over part of the
// picture: all of a caster's shadow on it is dark, and what lies beside the shadow is lit.
TEST_P(GlRenderBackendTest, AShadowOnALargeSurfaceIsDarkAllOverAndNowhereElse) {
    RenderSettings::ambientLight = Color(0.25f, 0.25f, 0.25f);
    Add("floor", Mesh::Plane(30.0f, 1), MakeMaterial("Standard", Color::White()), {0, 0, 0});
    SceneObject& sunObj = world->CreateObject("sun");
    sunObj.transform().SetEulerAngles({45.0f, 90.0f, 0.0f});
    sunObj.AddComponent<Light>().shadows = true;
    const glm::vec3 d = sunObj.transform().forward();
    ASSERT_NEAR(d.z, 0.0f, 1e-4f);  // the sun shines along x: z runs across its rays
    // A unit box two units up the sun's ray from the middle of its shadow: the ray to the sun
    // from any point of the floor within 0.3 of that middle meets it.
    const glm::vec3 middle(2.0f, 0.0f, 0.0f);
    Add("box", Mesh::Box(glm::vec3(1.0f)), MakeMaterial("Standard", Color::White()),
        middle - d * (2.0f / -d.y));
    Draw();
    const float lit = AtWorld(middle - glm::vec3(5.0f, 0.0f, 0.0f)).Luma();
    for (const float dx : {-0.3f, 0.0f, 0.3f})
        for (const float dz : {-0.3f, 0.0f, 0.3f}) {
            const float dark = AtWorld(middle + glm::vec3(dx, 0.0f, dz)).Luma();
            EXPECT_LT(dark, lit * 0.75f) << "at " << dx << ", " << dz;
        }
    for (const float dz : {-1.5f, 1.5f})
        EXPECT_NEAR(AtWorld(middle + glm::vec3(0.0f, 0.0f, dz)).Luma(), lit, 2.0f / 255.0f)
            << "beside the shadow at " << dz;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
}

// Where Camera::WorldToScreenPoint puts an object is where it is drawn, on both sides of the
// screen (a mirrored projection would swap them).
TEST_P(GlRenderBackendTest, WorldToScreenOfAnObjectIsWhereItIsDrawn) {
    const Color left(0.9f, 0.1f, 0.1f), right(0.1f, 0.9f, 0.1f);
    auto box = Mesh::Box(glm::vec3(0.6f));
    const glm::vec3 l(-2.0f, 0.0f, 1.0f), r(1.5f, 0.0f, -1.0f);
    Add("left", box, MakeMaterial("Unlit", left), l);
    Add("right", box, MakeMaterial("Unlit", right), r);
    Draw();
    const glm::vec3 sl = camera->WorldToScreenPoint(l), sr = camera->WorldToScreenPoint(r);
    EXPECT_LT(sl.x, kWidth / 2.0f);
    EXPECT_GT(sr.x, kWidth / 2.0f);
    ExpectNear(At(sl.x, sl.y), left, kByte, "left box");
    ExpectNear(At(sr.x, sr.y), right, kByte, "right box");
    // A box's width beside it is empty.
    const float off = camera->WorldToScreenPoint(r + glm::vec3(0.8f, 0, 0)).x - sr.x;
    ExpectNear(At(sr.x + off, sr.y), kBackground, kByte, "beside the right box");
}

TEST_P(GlRenderBackendTest, AParticleBurstIsVisibleForItsLifetimeAndGoneAfter) {
    SceneObject& o = world->CreateObject("burst");
    o.transform().SetPosition({0.0f, 0.5f, 0.0f});
    auto& p = o.AddComponent<ParticleSystem>();
    p.loop = false;
    p.duration = 0.2f;
    p.startLifetime = 0.5f;
    p.startSpeed = 0.0f;
    p.startSize = 2.0f;
    p.startColor = Color::Yellow();
    p.rateOverTime = 0.0f;
    p.bursts = {{0.0f, 5}};
    p.Play();
    const glm::vec3 at = o.transform().position();
    float t = 0.0f;
    while (t < 0.4f) {
        Draw(0.05f);
        t += 0.05f;
        ASSERT_GT(p.particleCount(), 0) << t;
        const Rgb c = AtWorld(at);
        EXPECT_GT(c.r, 0.8f) << t;
        EXPECT_GT(c.g, 0.75f) << t;
        EXPECT_LT(c.b, 0.3f) << t;
    }
    while (t < 0.8f) {
        Draw(0.05f);
        t += 0.05f;
    }
    EXPECT_EQ(p.particleCount(), 0);
    ExpectNear(AtWorld(at), kBackground, kByte, "after the burst");
}

// The GPU copy follows the mesh's revision: an edited mesh that is marked changed draws anew.
TEST_P(GlRenderBackendTest, AnEditedMeshIsRedrawnOnceMarkedChanged) {
    auto mesh = Mesh::Box(glm::vec3(0.5f));
    Add("box", mesh, MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
    const glm::vec3 beside(2.0f, 0.0f, 0.0f);
    Draw();
    ExpectNear(AtWorld(beside), kBackground, kByte, "before");
    for (glm::vec3& v : mesh->positions) v += beside;
    mesh->MarkChanged();
    Draw();
    ExpectNear(AtWorld(beside), Color::Red(), kByte, "after");
}

// A spot light pointing down lights the floor inside its cone and leaves it as it was outside.
TEST_P(GlRenderBackendTest, ASpotLightBrightensTheFloorInsideItsConeOnly) {
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    Add("floor", Mesh::Plane(30.0f, 1), MakeMaterial("Standard", Color::White()), {0, 0, 0});
    SceneObject& sunObj = world->CreateObject("sun");
    sunObj.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    Light& sun = sunObj.AddComponent<Light>();
    sun.intensity = 0.3f;
    SceneObject& spotObj = world->CreateObject("spot");
    spotObj.transform().SetPosition({1.0f, 4.0f, 0.0f});
    spotObj.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    Light& spot = spotObj.AddComponent<Light>();
    spot.type = LightType::Spot;
    spot.range = 10.0f;
    spot.intensity = 2.0f;
    spot.spotAngle = 30.0f;
    spot.innerSpotAngle = 20.0f;
    Draw();
    const float inside = AtWorld({1.0f, 0.0f, 0.0f}).Luma();
    const float outside = AtWorld({-3.0f, 0.0f, 0.0f}).Luma();
    EXPECT_GT(inside, outside + 0.2f) << inside << " " << outside;
    spotObj.SetActive(false);
    Draw();
    EXPECT_NEAR(AtWorld({1.0f, 0.0f, 0.0f}).Luma(), outside, 2.0f / 255.0f);
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
}

// A point light brightens the floor most straight under it, less toward its range, not at all
// beyond it; switched off, the floor is as the sun alone lights it.
TEST_P(GlRenderBackendTest, APointLightFadesOverItsRange) {
    RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    Add("floor", Mesh::Plane(30.0f, 1), MakeMaterial("Standard", Color::White()), {0, 0, 0});
    SceneObject& sunObj = world->CreateObject("sun");
    sunObj.transform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    sunObj.AddComponent<Light>().intensity = 0.3f;
    SceneObject& lampObj = world->CreateObject("lamp");
    const glm::vec3 lampAt(0.0f, 1.0f, 0.0f);
    lampObj.transform().SetPosition(lampAt);
    Light& lamp = lampObj.AddComponent<Light>();
    lamp.type = LightType::Point;
    lamp.range = 3.0f;
    lamp.intensity = 2.0f;
    lamp.color = Color(1.0f, 0.5f, 0.0f);  // warm: the floor turns toward orange
    Draw();
    struct Case {
        float x;  // along the floor from under the lamp
        const char* where;
    };
    const Case cases[] = {{0.0f, "under the lamp"}, {1.5f, "halfway"}, {-3.2f, "out of range"}};
    float red[3], blue[3];
    for (int i = 0; i < 3; ++i) {
        const Rgb c = AtWorld({cases[i].x, 0.0f, 0.0f});
        red[i] = c.r;
        blue[i] = c.b;
    }
    EXPECT_GT(red[0], red[1] + 0.1f) << cases[0].where;
    EXPECT_GT(red[1], red[2] + 0.05f) << cases[1].where;
    EXPECT_NEAR(blue[0], blue[2], 2.0f / 255.0f);  // the lamp has no blue
    lampObj.SetActive(false);
    Draw();
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(AtWorld({cases[i].x, 0.0f, 0.0f}).r, red[2], 2.0f / 255.0f) << cases[i].where;
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
}

// Where the sea meets an island, the water is lighter than the open sea around it; only a camera
// that asks for the scene's depth draws the band.
TEST_P(GlRenderBackendTest, TheWaterIsLighterWhereItMeetsAnIsland) {
    auto water = std::make_shared<Material>("Water");
    water->SetColor(Color(0.1f, 0.3f, 0.6f));
    water->SetColor("_DeepWater", Color(0.0f, 0.0f, 0.0f, 0.0f));  // no deep tone
    Add("sea", Mesh::Plane(40.0f, 40), water, {0, 0, 0});
    Add("island", Mesh::Box(glm::vec3(2.0f, 1.0f, 2.0f)), MakeMaterial("Unlit", Color::Red()),
        {0, 0, 0});
    // Just in front of the island's near side, and as far off to the side in the open sea.
    const glm::vec3 shore(0.0f, 0.0f, -1.1f), open(-2.5f, 0.0f, -1.1f);
    struct Case {
        int mode;
        bool band;
    };
    for (const Case c : {Case{kDepthTextureDepth, true}, Case{kDepthTextureNone, false}}) {
        SCOPED_TRACE(c.mode);
        camera->depthTextureMode = c.mode;
        Draw();
        const float atShore = AtWorld(shore).Luma(), atSea = AtWorld(open).Luma();
        if (c.band)
            EXPECT_GT(atShore, atSea + 0.15f) << atShore << " " << atSea;
        else
            EXPECT_NEAR(atShore, atSea, 0.04f);
        // The sea blends the band in by the picture's alpha; what is read back is opaque.
        for (const glm::vec3& p : {shore, open, glm::vec3(0.0f, 0.5f, 0.0f)}) {
            const glm::vec3 s = camera->WorldToScreenPoint(p);
            EXPECT_EQ(Pixel(static_cast<int>(s.x), static_cast<int>(s.y)).a, 1.0f);
        }
    }
}

// A second camera drawing its own sea over the first one's picture (clearing depth only) shows
// its sea and its own shore band, whatever the first camera's water left in the picture.
TEST_P(GlRenderBackendTest, ASecondCamerasSeaShowsOverTheFirstCamerasWater) {
    constexpr int kFirstLayer = 4, kSecondLayer = 5;
    auto tinted = [](const Color& c) {
        auto m = std::make_shared<Material>("Water");
        m->SetColor(c);
        m->SetColor("_DeepWater", Color(0.0f, 0.0f, 0.0f, 0.0f));
        return m;
    };
    const Color firstSea(0.8f, 0.1f, 0.1f), secondSea(0.1f, 0.3f, 0.6f);
    Add("first sea", Mesh::Plane(40.0f, 40), tinted(firstSea), {0, 0, 0}).gameObject().layer =
        kFirstLayer;
    Add("second sea", Mesh::Plane(40.0f, 40), tinted(secondSea), {0, 0, 0}).gameObject().layer =
        kSecondLayer;
    Add("island", Mesh::Box(glm::vec3(2.0f, 1.0f, 2.0f)), MakeMaterial("Unlit", Color::Red()),
        {0, 0, 0})
        .gameObject()
        .layer = kSecondLayer;
    camera->cullingMask = 1u << kFirstLayer;
    camera->depthTextureMode = kDepthTextureDepth;
    SceneObject& o = world->CreateObject("Second Camera");
    o.transform().SetPosition(camera->transform().position());
    o.transform().SetRotation(camera->transform().rotation());
    Camera& second = o.AddComponent<Camera>();
    second.depth = 1;
    second.clearFlags = CameraClearFlags::Depth;
    second.cullingMask = 1u << kSecondLayer;
    second.depthTextureMode = kDepthTextureDepth;
    Draw();
    const Rgb open = AtWorld({-2.5f, 0.0f, -1.1f});
    EXPECT_GT(open.b, open.r + 0.2f)
        << "the first camera's red sea shows: " << open.r << " " << open.b;
    EXPECT_GT(AtWorld({0.0f, 0.0f, -1.1f}).Luma(), open.Luma() + 0.15f) << "no shore band";
}

// A textured surface (a flag) shows its texels times its tint, exactly as a surface without a
// texture in the product's colour does, lit or unlit: unlit surfaces without a texture draw with
// the white texture, and the lit textured program is built only when first drawn.
TEST_P(GlRenderBackendTest, ATexturedSurfaceShowsItsTexelsTimesItsTintLitOrUnlit) {
    const Color texel(0.8f, 0.4f, 0.6f), tint(0.5f, 1.0f, 0.5f);
    const Color product(texel.r * tint.r, texel.g * tint.g, texel.b * tint.b);
    constexpr int kSide = 4;
    std::vector<uint8_t> rgba;
    for (int i = 0; i < kSide * kSide; ++i)
        for (const float c : {texel.r, texel.g, texel.b, 1.0f})
            rgba.push_back(static_cast<uint8_t>(std::lround(c * 255.0f)));
    const std::shared_ptr<Texture> texture =
        Texture::FromPixels(kSide, kSide, std::move(rgba), "solid");
    auto mesh = Mesh::HexPrism(0.6f, 0.2f);
    struct Case {
        const char* shader;
        float x;  // world units
    };
    const Case cases[] = {{"Unlit", -2.4f}, {"Standard", 0.8f}};
    for (const Case& c : cases) {
        Add("textured", mesh, MakeMaterial(c.shader, tint), {c.x, 0, 0})
            .material()
            .SetTexture("_MainTex", texture);
        Add("plain", mesh, MakeMaterial(c.shader, product), {c.x + 1.6f, 0, 0});
    }
    Draw();
    for (const Case& c : cases) {
        const Rgb textured = AtWorld({c.x, 0.1f, 0.0f}), plain = AtWorld({c.x + 1.6f, 0.1f, 0.0f});
        ExpectNear(textured, Color(plain.r, plain.g, plain.b), kByte, c.shader);
        if (std::string(c.shader) == "Unlit") ExpectNear(plain, product, kByte, c.shader);
    }
    EXPECT_EQ(backend->lastFrameStats().meshBatches, 4);
}

// With four samples a pixel on a tile's slanted edge is the mean of its samples: a quarter, half
// or three quarters of the way from the background to the tile, never anything else; and the
// shader that resolves the picture on desktop GL gives the same picture as the driver's blit.
TEST_P(GlRenderBackendTest, AMultisampledEdgePixelIsTheMeanOfItsSamplesHoweverItIsResolved) {
    const Color tile = Color::Red();
    Add("tile", Mesh::HexPrism(), MakeMaterial("Unlit", tile), {0, 0, 0});
    auto drawWith = [&](bool shaderResolve) {
        gl::GlBackendOptions options;
        options.msaaSamples = 4;
        options.shaderResolve = shaderResolve;
        std::unique_ptr<gl::GlRenderBackend> multisampled =
            std::make_unique<gl::GlRenderBackend>(options);
        std::swap(backend, multisampled);
        Graphics::SetBackend(backend.get());
        Draw();
        const int samples = backend->msaaSamples();
        std::swap(backend, multisampled);
        Graphics::SetBackend(backend.get());
        return samples;
    };
    if (drawWith(true) != 4) GTEST_SKIP() << "the context offers no four samples";
    const std::vector<uint8_t> byShader = pixels;
    int partial = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const glm::vec4 p = Pixel(x, y);
            // How far from the background to the tile, in quarters.
            const float t = (p.r - kBackground.r) / (tile.r - kBackground.r);
            const float quarters = std::round(t * 4.0f);
            ASSERT_GE(quarters, 0.0f) << x << ", " << y;
            ASSERT_LE(quarters, 4.0f) << x << ", " << y;
            ExpectNear({p.r, p.g, p.b}, Lerp(kBackground, tile, quarters / 4.0f), kByte,
                       ("pixel " + std::to_string(x) + ", " + std::to_string(y)).c_str());
            if (HasFailure()) return;
            partial += quarters > 0.0f && quarters < 4.0f ? 1 : 0;
        }
    EXPECT_GT(partial, 20) << "no edge pixel blends the tile into the background";
    if (GetParam()) return;  // OpenGL ES resolves by the blit only
    drawWith(false);
    ASSERT_EQ(pixels.size(), byShader.size());
    int largest = 0;
    for (size_t i = 0; i < pixels.size(); ++i)
        largest = std::max(largest, std::abs(int{pixels[i]} - int{byShader[i]}));
    EXPECT_LE(largest, 1) << "the two resolves differ by " << largest << " in a channel";
}

// Collider outlines (green) and the grid's cells around the point in view (cyan) show only while
// both the debug lines and the backend's switch are on.
TEST_P(GlRenderBackendTest, GizmosOutlineCollidersAndGridCellsOnlyWhenSwitchedOn) {
    world->CreateObject("crate").AddComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
    Grid& grid = world->CreateObject("grid").AddComponent<Grid>();
    auto isGreen = [](glm::vec4 p) { return p.g > 0.9f && p.r < 0.12f && p.b < 0.12f; };
    auto isCyan = [](glm::vec4 p) { return p.g > 0.8f && p.b > 0.9f && p.r < 0.12f; };
    // Near the middle of the edge between the corners at +z and +x+z of the cell in view, and
    // that cell's centre.
    const glm::ivec3 cell = grid.WorldToCell({0.0f, 0.0f, 0.0f});
    const glm::vec3 centre = grid.CellToWorld(cell);
    const glm::vec3 edge =
        centre + glm::vec3(0.25f * grid.cellSize.x, 0.0f, 0.375f * grid.cellSize.y);
    const glm::vec3 e = camera->WorldToScreenPoint(edge);
    const int ex = static_cast<int>(e.x), ey = static_cast<int>(e.y);
    Gizmos::enabled = true;
    backend->SetGizmos(true);
    Draw();
    EXPECT_GT(Find(isGreen).count, 100);
    EXPECT_GT(Find(isCyan).count, 300);
    EXPECT_FALSE(Find(isCyan, ex - 2, ey - 2, ex + 3, ey + 3).empty()) << ex << ", " << ey;
    const glm::vec3 c = camera->WorldToScreenPoint(centre);
    EXPECT_FALSE(isCyan(Pixel(static_cast<int>(c.x), static_cast<int>(c.y))));
    backend->SetGizmos(false);
    Draw();
    EXPECT_TRUE(Find(isGreen).empty());
    EXPECT_TRUE(Find(isCyan).empty());
    Gizmos::enabled = false;
    backend->SetGizmos(true);
    Draw();
    EXPECT_TRUE(Find(isCyan).empty());
}

class GlLabelTest : public GlRenderBackendTest {
protected:
    // A label turned to the camera as the runners' names are.
    TextMesh& AddLabel(const std::string& text, const glm::vec3& at, float characterSize) {
        SceneObject& o = world->CreateObject("label");
        o.transform().SetPosition(at);
        const Transform& eye = camera->transform();
        o.transform().SetRotation(LookRotation(eye.forward(), eye.up()));
        auto& t = o.AddComponent<TextMesh>();
        t.text = text;
        t.fontSize = 48.0f;
        t.characterSize = characterSize;
        t.color = Color::Red();
        return t;
    }
    static bool Red(glm::vec4 p) { return p.r > 0.6f && p.g < 0.3f && p.b < 0.4f; }
    static bool Green(glm::vec4 p) { return p.g > 0.6f && p.r < 0.3f && p.b < 0.4f; }
};

// A label draws in its colour around the point its object projects to, at the size its
// characterSize asks for: 48 points at 0.05 units per point are 2.4 units from line to line.
TEST_P(GlLabelTest, ALabelDrawsInItsColourWhereItsObjectProjects) {
    const glm::vec3 at(0.5f, 1.0f, 0.0f);
    TextMesh& label = AddLabel("HH", at, 0.5f);
    Draw();
    const glm::vec3 s = camera->WorldToScreenPoint(at);
    const PixelBox red = Find(Red);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.center().x, s.x, 3.0f);
    EXPECT_NEAR(red.center().y, s.y, 4.0f);
    // A capital stands about seven tenths of the line: 1.7 units, as far away as the label.
    const float unitPixels = camera->WorldToScreenPoint(at + camera->transform().up()).y - s.y;
    EXPECT_NEAR(static_cast<float>(red.height()), 1.7f * unitPixels, 0.2f * unitPixels);
    EXPECT_GT(red.width(), red.height());  // two letters side by side

    label.characterSize = 0.25f;
    Draw();
    const PixelBox half = Find(Red);
    ASSERT_FALSE(half.empty());
    EXPECT_NEAR(static_cast<float>(half.height()), 0.5f * static_cast<float>(red.height()), 2.0f);
    EXPECT_NEAR(half.center().x, s.x, 3.0f);
}

// The renderer uploads only the atlas rows that changed since it last looked: glyphs added after
// a first upload (another text at another size) draw exactly as a renderer that uploads every
// row draws them.
TEST_P(GlLabelTest, GlyphsAddedAfterAnUploadDrawAsFromAFreshOne) {
    // The first text's glyphs at the atlas's top, the second's in rows below them.
    GlyphAtlas::Shared().Clear();
    TextMesh& label = AddLabel("HH", {0.5f, 1.0f, 0.0f}, 0.5f);
    Draw();
    label.text = "Wqj";
    label.characterSize = 0.2f;
    Draw();
    const std::vector<uint8_t> afterUpdate = pixels;
    ASSERT_FALSE(Find(Red).empty());
    gl::GlBackendOptions options;
    options.msaaSamples = 0;
    auto fresh = std::make_unique<gl::GlRenderBackend>(options);
    std::swap(backend, fresh);
    Graphics::SetBackend(backend.get());
    Draw();
    std::swap(backend, fresh);
    Graphics::SetBackend(backend.get());
    ASSERT_EQ(pixels.size(), afterUpdate.size());
    size_t differing = 0;
    for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != afterUpdate[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

// A name seen from ever closer grows smoothly on screen, yet its glyphs are made at a few sizes
// only: one size per frame of a close-up would fill the glyph atlas within a few races.
TEST_P(GlLabelTest, ANameGrowingOnScreenIsRasterisedAtAFewSizesOnly) {
    // Sizes other cases made are forgotten, so that each one counted here is this label's.
    GlyphAtlas::Shared().Clear();
    const glm::vec3 at(0.0f, 1.0f, 0.0f);
    TextMesh& label = AddLabel("H", at, 0.1f);
    Draw();
    const PixelBox first = Find(Red);
    ASSERT_FALSE(first.empty());
    const float firstHeight = static_cast<float>(first.height());
    // Three octaves, through every pixel size between, as a camera flying in shows it.
    constexpr int kSteps = 120;
    constexpr float kOctaves = 3.0f;
    const uint64_t before = GlyphAtlas::Shared().revision();
    for (int i = 1; i <= kSteps; ++i) {
        const float grown = std::exp2(kOctaves * static_cast<float>(i) / kSteps);
        label.characterSize = 0.1f * grown;
        Draw();
        if (i % 20 != 0) continue;
        SCOPED_TRACE(i);
        const PixelBox box = Find(Red);
        ASSERT_FALSE(box.empty());
        EXPECT_NEAR(static_cast<float>(box.height()), firstHeight * grown,
                    0.1f * firstHeight * grown + 2.0f);
    }
    // An eighth of an octave apart: 24 sizes for the three octaves, not one per step.
    const uint64_t made = GlyphAtlas::Shared().revision() - before;
    EXPECT_LE(made, 25u);
}

// Read the right way round: the first run is on the left, the first line on top.
TEST_P(GlLabelTest, ALabelReadsLeftToRightAndTopToBottom) {
    AddLabel("<color=#FF0000>H</color><color=#00FF00>H</color>\n<color=#00FF00>HH</color>",
             {0.0f, 1.0f, 0.0f}, 0.4f);
    Draw();
    const PixelBox red = Find(Red), green = Find(Green);
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(green.empty());
    EXPECT_LT(red.x1, green.x1);  // the green H of the first line is right of the red one
    EXPECT_EQ(red.y1, green.y1);  // both capitals of the first line end level
    EXPECT_GT(red.y0, green.y0);  // the second line, all green, is below
}

// The course hides a label behind it; one in front of it is drawn over it.
TEST_P(GlLabelTest, ALabelIsHiddenByWhatStandsInFrontOfIt) {
    const glm::vec3 at(0.0f, 1.0f, 0.0f);
    AddLabel("HH", at, 0.5f);
    const glm::vec3 eye = camera->transform().position();
    const glm::vec3 towardEye = glm::normalize(eye - at);
    SceneObject& wall = world->CreateObject("wall");
    auto& r = wall.AddComponent<MeshRenderer>();
    r.mesh = Mesh::Box(glm::vec3(6.0f, 6.0f, 0.2f));
    r.sharedMaterial = MakeMaterial("Unlit", Color::Blue());
    wall.transform().SetRotation(camera->transform().rotation());
    struct Case {
        float distance;  // from the label toward the camera, world units
        bool shown;
    };
    for (const Case c : {Case{2.0f, false}, Case{-2.0f, true}}) {
        SCOPED_TRACE(c.distance);
        wall.transform().SetPosition(at + towardEye * c.distance);
        Draw();
        EXPECT_EQ(Find(Red).empty(), !c.shown);
    }
}

// White names stay readable over pale sand: a dark rim runs round the letters.
TEST_P(GlLabelTest, AWhiteLabelHasADarkRimOverAPaleGround) {
    camera->backgroundColor = Color(0.96f, 0.9f, 0.72f);
    TextMesh& label = AddLabel("HH", {0.0f, 1.0f, 0.0f}, 0.4f);
    label.color = Color::White();
    Draw();
    const PixelBox white =
        Find([](glm::vec4 p) { return p.r > 0.97f && p.g > 0.97f && p.b > 0.97f; });
    const PixelBox dark = Find([](glm::vec4 p) { return p.r < 0.4f && p.g < 0.4f && p.b < 0.4f; });
    ASSERT_FALSE(white.empty());
    ASSERT_FALSE(dark.empty());
    // The rim reaches out past the letters on every side, by a pixel or two.
    EXPECT_LT(dark.x0, white.x0);
    EXPECT_GT(dark.x1, white.x1);
    EXPECT_LT(dark.y0, white.y0);
    EXPECT_GT(dark.y1, white.y1);
    EXPECT_LE(white.x0 - dark.x0, 3);
    EXPECT_LE(dark.y1 - white.y1, 3);
}

// A particle is a round dot: its colour at its centre, nothing of it in the corners of the quad
// it is drawn on, whether it blends or adds light, and whatever was drawn before it in the frame
// (the runners' names are, every frame of a race).
TEST_P(GlLabelTest, AParticleIsARoundDotWithNothingInTheCornersOfItsQuad) {
    AddLabel("HH", {-2.0f, 1.0f, 0.0f}, 0.3f);
    for (const ParticleBlend blend : {ParticleBlend::Alpha, ParticleBlend::Additive}) {
        SCOPED_TRACE(static_cast<int>(blend));
        SceneObject& o = world->CreateObject("dust");
        o.transform().SetPosition({1.0f, 0.5f, 0.0f});
        auto& p = o.AddComponent<ParticleSystem>();
        p.loop = false;
        p.startLifetime = 5.0f;
        p.startSpeed = 0.0f;
        p.startSize = 2.0f;
        p.startColor = Color(0.1f, 0.8f, 0.2f, 1.0f);
        p.blendMode = blend;
        p.rateOverTime = 0.0f;
        p.bursts = {{0.0f, 1}};
        p.Play();
        Draw();
        ASSERT_EQ(p.particleCount(), 1);
        ASSERT_FALSE(Find(Red).empty());  // the label was drawn first
        const glm::vec3 at = o.transform().position();
        const Rgb centre = AtWorld(at);
        if (blend == ParticleBlend::Alpha) {
            ExpectNear(centre, p.startColor, 2.0f * kByte, "centre");
        } else {
            ExpectNear(centre, Color(kBackground.r + 0.1f, 1.0f, kBackground.b + 0.2f),
                       2.0f * kByte, "centre");
        }
        // The quad reaches a unit (half the size) along the camera's right and up; its corners
        // are 1.27 units out, beyond the dot's edge.
        const Transform& eye = camera->transform();
        for (const float sx : {-0.9f, 0.9f})
            for (const float sy : {-0.9f, 0.9f})
                ExpectNear(AtWorld(at + eye.right() * sx + eye.up() * sy), kBackground, kByte,
                           "corner");
        world->DestroyImmediate(o);
    }
}

INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlLabelTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);

INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlRenderBackendTest, ::testing::Values(false, true),
                         hexway_test::GlDialectName);

}  // namespace
