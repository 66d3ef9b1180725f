// The GL backend on a real context (SDL's offscreen driver, Mesa): each test builds a small world,
// steps it once or a few times and reads the finished picture back. They pin behaviour (what
// colour lands where), not golden pictures. Every case runs on OpenGL 3.3 core and on ES 3.0.
#include "engine/gl/GlRenderBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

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
#include "tests/engine/platform/sdl/GlContextFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 160, kHeight = 240;

struct Rgb {
    float r, g, b;
    float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

class GlRenderBackendTest : public hexway_test::GlContextFixture,
                            public ::testing::WithParamInterface<bool> {
protected:
    sdl::WindowConfig Config() const override {
        return hexway_test::TestWindowConfig(kWidth, kHeight, GetParam());
    }
    void SetUp() override {
        hexway_test::GlContextFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_EQ(gl::IsEs(), GetParam());
        Input::Reset();
        Input::SetScreenSize(kWidth, kHeight);
        gl::GlBackendOptions options;
        options.msaaSamples = 0;  // exact colours at edges are not what these tests look at
        backend = std::make_unique<gl::GlRenderBackend>(options);
        Graphics::SetBackend(backend.get());
        world = std::make_unique<World>();
        SceneObject& o = world->CreateObject("Main Camera");
        o.tag = "MainCamera";
        camera = &o.AddComponent<Camera>();
        camera->backgroundColor = kBackground;
        o.transform().SetPosition({0.0f, 8.0f, -5.0f});
        o.transform().LookAt({0.0f, 0.0f, 0.0f});
    }
    void TearDown() override {
        world.reset();
        Graphics::SetBackend(nullptr);
        backend.reset();
        Input::Reset();
        hexway_test::GlContextFixture::TearDown();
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
    void Frame(float dt = 1.0f / 60.0f) {
        world->Step(dt);
        int w = 0, h = 0;
        pixels = backend->ReadPixels(w, h);
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
    }
    // At screen pixel (x, y), origin bottom-left as Camera::WorldToScreenPoint gives it.
    Rgb At(float x, float y) const {
        const int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
        EXPECT_TRUE(px >= 0 && px < kWidth && py >= 0 && py < kHeight) << px << ", " << py;
        const size_t i =
            (static_cast<size_t>(kHeight - 1 - py) * kWidth + static_cast<size_t>(px)) * 4;
        return {pixels[i] / 255.0f, pixels[i + 1] / 255.0f, pixels[i + 2] / 255.0f};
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
    std::unique_ptr<gl::GlRenderBackend> backend;
    std::unique_ptr<World> world;
    Camera* camera = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_P(GlRenderBackendTest, AnEmptyPixelShowsTheCamerasBackground) {
    Add("tile", Mesh::HexPrism(), MakeMaterial("Unlit", Color::Red()), {0, 0, 0});
    Frame();
    ExpectNear(At(2, 2), kBackground, kByte, "corner");
    ExpectNear(At(kWidth - 3, kHeight - 3), kBackground, kByte, "opposite corner");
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
    Frame();
    for (int i = 0; i < 3; ++i) ExpectNear(AtWorld(centres[i]), colours[i], kByte, "tile");
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 1);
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
    Frame();
    EXPECT_EQ(backend->lastFrameStats().drawCalls, 2);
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
        Frame();
        ExpectNear(AtWorld(top), c.expected, 3.0f / 255.0f,
                   ("fade " + std::to_string(c.fade)).c_str());
    }
}

// Sun at 45 degrees from +x; a box above a lit floor: the floor where its shadow falls is darker
// than the same floor in the open, and exactly as bright once the sun casts no shadow.
TEST_P(GlRenderBackendTest, AShadowedPixelIsDarkerThanTheSameSurfaceLit) {
    RenderSettings::ambientLight = Color(0.25f, 0.25f, 0.25f);
    Add("floor", Mesh::Plane(30.0f, 1), MakeMaterial("Standard", Color::White()), {0, 0, 0});
    const glm::vec3 boxAt(0.0f, 2.0f, 0.0f);
    Add("box", Mesh::Box(glm::vec3(1.0f)), MakeMaterial("Standard", Color::White()), boxAt);
    SceneObject& sunObj = world->CreateObject("sun");
    sunObj.transform().SetEulerAngles({45.0f, 90.0f, 0.0f});
    Light& sun = sunObj.AddComponent<Light>();
    sun.shadows = true;
    const glm::vec3 d = sunObj.transform().forward();
    ASSERT_LT(d.y, -0.5f);
    const glm::vec3 shadowed = boxAt + d * (boxAt.y / -d.y);
    const glm::vec3 open = shadowed - glm::vec3(5.0f, 0.0f, 0.0f);
    Frame();
    const float dark = AtWorld(shadowed).Luma(), lit = AtWorld(open).Luma();
    EXPECT_LT(dark, lit * 0.75f) << "shadowed " << dark << " lit " << lit;
    EXPECT_GT(dark, 0.05f);  // the ambient term still reaches it

    sun.shadows = false;
    Frame();
    EXPECT_NEAR(AtWorld(shadowed).Luma(), AtWorld(open).Luma(), 2.0f / 255.0f);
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
    Frame();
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
        Frame(0.05f);
        t += 0.05f;
        ASSERT_GT(p.particleCount(), 0) << t;
        const Rgb c = AtWorld(at);
        EXPECT_GT(c.r, 0.8f) << t;
        EXPECT_GT(c.g, 0.75f) << t;
        EXPECT_LT(c.b, 0.3f) << t;
    }
    while (t < 0.8f) {
        Frame(0.05f);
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
    Frame();
    ExpectNear(AtWorld(beside), kBackground, kByte, "before");
    for (glm::vec3& v : mesh->positions) v += beside;
    mesh->MarkChanged();
    Frame();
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
    Frame();
    const float inside = AtWorld({1.0f, 0.0f, 0.0f}).Luma();
    const float outside = AtWorld({-3.0f, 0.0f, 0.0f}).Luma();
    EXPECT_GT(inside, outside + 0.2f) << inside << " " << outside;
    spotObj.SetActive(false);
    Frame();
    EXPECT_NEAR(AtWorld({1.0f, 0.0f, 0.0f}).Luma(), outside, 2.0f / 255.0f);
    RenderSettings::ambientLight = Color(0.42f, 0.45f, 0.52f);
}

// Collider outlines show only while both the debug lines and the backend's switch are on.
TEST_P(GlRenderBackendTest, GizmosOutlineCollidersOnlyWhenSwitchedOn) {
    world->CreateObject("crate").AddComponent<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
    auto greenPixels = [&] {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            if (pixels[i + 1] > 230 && pixels[i] < 30) ++n;
        return n;
    };
    Gizmos::enabled = true;
    backend->SetGizmos(true);
    Frame();
    EXPECT_GT(greenPixels(), 100);
    backend->SetGizmos(false);
    Frame();
    EXPECT_EQ(greenPixels(), 0);
    Gizmos::enabled = false;
}

INSTANTIATE_TEST_SUITE_P(CoreAndEs, GlRenderBackendTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? std::string("Es30") : std::string("Core33");
                         });

}  // namespace
