// Ray casts: layer masks, triggers, the shapes' surfaces, and the per-layer trees against a
// test of every collider.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/physics/PhysicsScene.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using namespace engine;
using physics_test::Box;
using physics_test::Hex;

namespace {

const uint32_t kGroundMask =
    Layers::Bit(physics_test::kPlane) | Layers::Bit(physics_test::kPlatform) |
    Layers::Bit(physics_test::kBridge) | Layers::Bit(physics_test::kHexagon);

// `count` tiles laid in rows of 40 as runners lay them, every other one a trigger.
std::vector<SceneObject*> TileRows(World& w, int count) {
    std::vector<SceneObject*> tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back(
            &Hex(w, "tile", physics_test::kHexagon,
                 {0.866f * static_cast<float>(i % 40), 0.0f, 0.75f * static_cast<float>(i / 40)},
                 0.5f, 0.2f, i % 2 == 1));
    return tiles;
}

TEST(RaycastTest, GroundProbeCollectsAllFourGameLayersWithTriggers) {
    World w;
    // Stacked under x = z = 0, runner's feet at y = 0.3.
    Box(w, "water", physics_test::kPlane, {0, -0.05f, 0}, {50, 0.1f, 50});
    Box(w, "bridge", physics_test::kBridge, {0, 0.0f, 0}, {2, 0.02f, 6});
    Hex(w, "tile", physics_test::kHexagon, {0, 0.1f, 0}, 0.5f, 0.2f, /*trigger*/ true);
    Box(w, "island", physics_test::kPlatform, {0, -0.5f, 0}, {4, 1.4f, 4});
    Box(w, "runner", Layers::kDefault, {0, 1.0f, 0}, {0.5f, 2, 0.5f});     // not in the mask
    Box(w, "deep", physics_test::kPlatform, {0, -3.0f, 0}, {4, 0.2f, 4});  // beyond 2 units
    const glm::vec3 feet(0, 0.3f, 0);

    auto hits = Physics::RaycastAll(feet + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, kGroundMask,
                                    QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 4u);
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.gameObject->name);
    // Nearest first: the tile's top (0.2), the island's top (0.2 + ...), bridge, water.
    EXPECT_EQ(names[0], "tile");
    EXPECT_NEAR(hits[0].distance, 1.3f - 0.2f, 2e-3f);
    EXPECT_NEAR(hits[0].point.y, 0.2f, 2e-3f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-3f);
    EXPECT_EQ(names[1], "island");
    EXPECT_NEAR(hits[1].point.y, 0.2f, 2e-3f);
    EXPECT_EQ(names[2], "bridge");
    EXPECT_NEAR(hits[2].point.y, 0.01f, 2e-3f);
    EXPECT_EQ(names[3], "water");
    EXPECT_NEAR(hits[3].point.y, 0.0f, 2e-3f);
    for (const auto& h : hits) EXPECT_EQ(&h.collider->gameObject(), h.gameObject);

    auto solid = Physics::RaycastAll(feet + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, kGroundMask,
                                     QueryTriggerInteraction::Ignore);
    ASSERT_EQ(solid.size(), 3u);
    EXPECT_EQ(solid[0].gameObject->name, "island");

    // The global setting decides for UseGlobal.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Physics::RaycastAll(feet + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, kGroundMask).size(),
              3u);
    Physics::queriesHitTriggers = true;
    EXPECT_EQ(Physics::RaycastAll(feet + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, kGroundMask).size(),
              4u);
}

TEST(RaycastTest, BridgeStencilRaySeesOnlyTheBridgeLayer) {
    World w;
    Box(w, "island", physics_test::kPlatform, {0, 0.5f, 0}, {10, 0.2f, 10});
    Box(w, "tile", physics_test::kHexagon, {0, 0.3f, 0}, {1, 0.2f, 1});
    Box(w, "bridge", physics_test::kBridge, {0, -0.5f, 0}, {2, 0.2f, 8});
    Box(w, "lowBridge", physics_test::kBridge, {5, -2.5f, 0}, {2, 0.2f, 8});
    const uint32_t bridge = Layers::Bit(physics_test::kBridge);

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 3.0f, bridge));
    EXPECT_EQ(hit.gameObject->name, "bridge");
    EXPECT_NEAR(hit.point.y, -0.4f, 2e-3f);
    EXPECT_NEAR(hit.distance, 1.4f, 2e-3f);
    // The same ray on every layer stops at the island.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 3.0f));
    EXPECT_EQ(hit.gameObject->name, "island");
    // A bridge lying more than 2 units below the grid plane is out of reach (top at -2.4).
    EXPECT_FALSE(Physics::Raycast({5, 1, 0}, {0, -1, 0}, hit, 3.0f, bridge));
    // Beside the bridge: nothing.
    EXPECT_FALSE(Physics::Raycast({3, 1, 0}, {0, -1, 0}, hit, 3.0f, bridge));
}

struct SurfaceCase {
    const char* name;
    glm::vec3 origin;
    glm::vec3 direction;
    bool hits;
    float distance;
};

TEST(RaycastTest, RaysMeetEachShapeAtItsSurface) {
    World w;
    Box(w, "box", 0, {0, 0, 0}, {2, 1, 4});
    auto& s = w.CreateObject("sphere");
    s.transform().SetPosition({10, 0, 0});
    s.AddComponent<SphereCollider>().radius = 1.5f;
    auto& c = w.CreateObject("capsule");
    c.transform().SetPosition({20, 0, 0});
    auto& cap = c.AddComponent<CapsuleCollider>();
    cap.radius = 0.5f;
    cap.height = 3.0f;
    cap.direction = 2;  // along z
    // Corners at local +-x; the grid turns tiles 90 degrees so that corners point along z.
    Hex(w, "hex", 0, {30, 0, 0}, 1.0f, 0.4f);
    const float apothem = std::sqrt(3.0f) / 2.0f;
    const SurfaceCase cases[] = {
        {"box top", {0, 5, 1.9f}, {0, -1, 0}, true, 4.5f},
        {"box side", {-5, 0, 0}, {1, 0, 0}, true, 4.0f},
        {"box missed", {0, 5, 2.1f}, {0, -1, 0}, false, 0},
        {"sphere", {10, 0, -5}, {0, 0, 1}, true, 3.5f},
        {"capsule cap end", {20, 0, 5}, {0, 0, -1}, true, 3.5f},
        {"capsule side", {20, 5, 0}, {0, -1, 0}, true, 4.5f},
        {"hex top", {30, 5, 0}, {0, -1, 0}, true, 4.8f},
        {"hex corner", {30 + 0.93f, 5, 0}, {0, -1, 0}, true, 4.8f},
        {"hex flat side inside", {30, 5, apothem - 0.03f}, {0, -1, 0}, true, 4.8f},
        {"hex flat side outside", {30, 5, apothem + 0.03f}, {0, -1, 0}, false, 0},
        {"hex side", {30, 0, -5}, {0, 0, 1}, true, 5.0f - apothem},
        {"too short", {0, 5, 0}, {0, -1, 0}, false, 0},
        {"from inside the box", {0, 0, 0}, {0, -1, 0}, false, 0},
        {"zero direction", {0, 5, 0}, {0, 0, 0}, false, 0},
    };
    for (const auto& k : cases) {
        RaycastHit hit;
        const float maxDistance = std::string(k.name) == "too short" ? 4.0f : 100.0f;
        const bool got = Physics::Raycast(k.origin, k.direction, hit, maxDistance);
        EXPECT_EQ(got, k.hits) << k.name;
        if (got && k.hits) {
            EXPECT_NEAR(hit.distance, k.distance, 3e-3f) << k.name;
        }
    }
}

// Three tiles laid edge to edge share one corner; a runner's probe straight down through that
// corner must still find ground, or runners drop through intact causeways and bridges.
TEST(RaycastTest, ProbeThroughTheCornerWhereThreeTilesMeetFindsATile) {
    World w;
    const float r = 0.5f;
    const float apothem = r * std::sqrt(3.0f) / 2.0f;
    const glm::vec3 corner(4.0f, 0.0f, -2.0f);
    // Tiles with corners on local +-x: these three centres each have a corner at `corner`.
    Hex(w, "a", physics_test::kHexagon, corner + glm::vec3(-r, 0, 0), r, 0.2f);
    Hex(w, "b", physics_test::kHexagon, corner + glm::vec3(0.5f * r, 0, apothem), r, 0.2f);
    Hex(w, "c", physics_test::kHexagon, corner + glm::vec3(0.5f * r, 0, -apothem), r, 0.2f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(corner + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 2.0f))
        << "fell through the corner";
    EXPECT_NEAR(hit.distance, 0.9f, 5e-3f);  // the top face's rim is rounded by the thin margin
    EXPECT_FALSE(Physics::RaycastAll(corner + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f).empty());
}

TEST(RaycastTest, SwitchedOffInactiveAndMovedCollidersAreSeenAsTheyAreNow) {
    World w;
    SceneObject& tile = Box(w, "tile", physics_test::kHexagon, {0, 0, 0}, {1, 0.2f, 1});
    const uint32_t mask = Layers::Bit(physics_test::kHexagon);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask));

    tile.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask));
    tile.GetComponent<BoxCollider>()->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask));

    tile.SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask));
    tile.SetActive(true);

    // A sinking tile is found where it is now, without waiting for a physics step.
    tile.transform().SetPosition({0, -2.5f, 0});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 3.0f, mask));
    tile.transform().SetPosition({0, -1.5f, 0});
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 3.0f, mask));
    EXPECT_NEAR(hit.point.y, -1.4f, 2e-3f);

    // Changing the object's layer moves it out of the mask; edits of the size are seen too.
    tile.layer = physics_test::kBridge;
    tile.transform().SetPosition({0, -1.0f, 0});
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask));
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, Layers::Bit(physics_test::kBridge)));
    tile.GetComponent<BoxCollider>()->size = {1, 2, 1};
    w.Step(1.0f / 60.0f);
    ASSERT_TRUE(
        Physics::Raycast({0, 1, 0}, {0, -1, 0}, hit, 3.0f, Layers::Bit(physics_test::kBridge)));
    EXPECT_NEAR(hit.point.y, 0.0f, 2e-3f);
}

TEST(RaycastTest, ATileTakenFromThePoolAndPlacedIsGroundAtOnceAndARestingOneAfterAStep) {
    World w;
    const uint32_t mask = Layers::Bit(physics_test::kHexagon);
    SceneObject& laid = Box(w, "laid", physics_test::kHexagon, {50, 0, 0}, {1, 0.2f, 1});
    laid.SetActive(false);
    w.StepFrames(60, 1.0f / 60.0f);
    // Taken from the pool (enabled where it was given back), then placed under the runner.
    laid.SetActive(true);
    laid.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 2.0f, mask));

    // Long at rest, then moved by a tween: seen where it is from the next step on.
    w.StepFrames(60, 1.0f / 60.0f);
    laid.transform().SetPosition({0, -5, 0});
    w.Step(1.0f / 60.0f);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 2.0f, mask));
    EXPECT_TRUE(Physics::Raycast({0, -4, 0}, {0, -1, 0}, 2.0f, mask));
}

TEST(RaycastTest, NoCollidersNoWorldNoHits) {
    World w;
    EXPECT_EQ(PhysicsScene::Find(w), nullptr);
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 10.0f));
    EXPECT_TRUE(Physics::RaycastAll({0, 1, 0}, {0, -1, 0}, 10.0f).empty());
    SceneObject& o = Box(w, "o", 0, {0, 0, 0}, {1, 1, 1});
    EXPECT_NE(PhysicsScene::Find(w), nullptr);
    w.DestroyImmediate(o);
    EXPECT_EQ(PhysicsScene::Find(w), nullptr);
    w.Step(1.0f / 60.0f);
}

// `count` boxes, spheres, capsules and tiles in turn, every seventh a trigger, at random on
// layers 8 to 11 within `spread` units of the origin across and `rise` up and down, turned
// about y; with `tilt`, every third also tilted up to 30 degrees as on a bridge's slope.
std::vector<SceneObject*> Scatter(World& w, int count, float spread, float rise, bool tilt) {
    std::vector<SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
        SceneObject& o = w.CreateObject(std::to_string(i));
        o.layer = Random::Range(8, 12);
        o.transform().SetPosition({Random::Range(-spread, spread), Random::Range(-rise, rise),
                                   Random::Range(-spread, spread)});
        const float pitch = tilt && i % 3 == 0 ? Random::Range(-30.0f, 30.0f) : 0.0f;
        o.transform().SetEulerAngles({pitch, Random::Range(0.0f, 360.0f), 0});
        switch (i % 4) {
            case 0:
                o.AddComponent<BoxCollider>().size = {1.5f, 0.3f, 2.0f};
                break;
            case 1:
                o.AddComponent<SphereCollider>().radius = 0.7f;
                break;
            case 2:
                o.AddComponent<CapsuleCollider>().radius = 0.3f;
                break;
            default:
                o.AddComponent<HexPrismCollider>().radius = 0.8f;
                break;
        }
        if (i % 7 == 0) o.GetComponent<Collider>()->isTrigger = true;
        objects.push_back(&o);
    }
    return objects;
}

TEST(RaycastTest, LayerTreesFindExactlyWhatAPlainBulletWorldFinds) {
    World w;
    Random::Seed(7);
    std::vector<SceneObject*> objects = Scatter(w, 400, 20.0f, 2.0f, false);
    PhysicsScene& scene = *PhysicsScene::Find(w);
    auto compare = [&](int round) {
        std::vector<RaycastHit> a, b;
        for (int r = 0; r < 300; ++r) {
            const glm::vec3 origin(Random::Range(-22.0f, 22.0f), 3.0f,
                                   Random::Range(-22.0f, 22.0f));
            const glm::vec3 dir(Random::Range(-1.0f, 1.0f), -1.0f, Random::Range(-1.0f, 1.0f));
            const uint32_t mask = static_cast<uint32_t>(Random::Range(0, 32)) << 8;
            const bool triggers = r % 2 == 0;
            scene.RaycastAll(origin, dir, 8.0f, mask, triggers, a);
            scene.RaycastAllPlainBullet(origin, dir, 8.0f, mask, triggers, b);
            ASSERT_EQ(a.size(), b.size()) << "round " << round << " ray " << r;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].collider, b[i].collider);
                EXPECT_EQ(a[i].distance, b[i].distance);
            }
            RaycastHit first;
            const bool got = scene.Raycast(origin, dir, first, 8.0f, mask, triggers);
            ASSERT_EQ(got, !b.empty());
            if (got) {
                EXPECT_EQ(first.distance, b[0].distance);
            }
        }
    };
    compare(0);
    for (int i = 0; i < 400; i += 3) {  // move, re-layer and switch off some
        objects[static_cast<size_t>(i)]->transform().SetPosition(
            {Random::Range(-20.0f, 20.0f), 0.0f, Random::Range(-20.0f, 20.0f)});
        if (i % 2)
            objects[static_cast<size_t>(i)]->layer =
                8 + (objects[static_cast<size_t>(i)]->layer + 1) % 4;
        if (i % 5 == 0) objects[static_cast<size_t>(i)]->SetActive(false);
    }
    w.Step(1.0f / 60.0f);
    compare(1);
}

// The colliders a probe meets without hit points are the ones RaycastAll meets, oldest first:
// for rays at random through turned and tilted boxes, tiles, spheres and capsules (triggers
// among them), rays starting inside a collider among them, and upright rays within two
// millimetres of each tile's and box's outline, inside and out, where the exact test decides.
TEST(RaycastTest, RaycastCollidersMeetWhatRaycastAllMeetsOldestFirst) {
    World w;
    Random::Seed(11);
    const std::vector<SceneObject*> objects = Scatter(w, 300, 15.0f, 1.0f, true);
    auto age = [&](const Collider* c) {
        return std::find(objects.begin(), objects.end(), &c->gameObject()) - objects.begin();
    };
    int meetings = 0;
    auto compare = [&](const glm::vec3& origin, const glm::vec3& dir, uint32_t mask,
                       QueryTriggerInteraction q) {
        std::vector<Collider*> expected, got;
        for (const RaycastHit& h : Physics::RaycastAll(origin, dir, 4.0f, mask, q))
            expected.push_back(h.collider);
        std::sort(expected.begin(), expected.end(),
                  [&](const Collider* a, const Collider* b) { return age(a) < age(b); });
        Physics::RaycastColliders(origin, dir, 4.0f, mask, q, got);
        EXPECT_EQ(got, expected) << "from " << origin.x << " " << origin.y << " " << origin.z;
        meetings += static_cast<int>(got.size());
    };
    for (int r = 0; r < 600; ++r) {
        const glm::vec3 origin(Random::Range(-16.0f, 16.0f), Random::Range(-1.0f, 2.5f),
                               Random::Range(-16.0f, 16.0f));
        const glm::vec3 dir(Random::Range(-0.5f, 0.5f), -1.0f, Random::Range(-0.5f, 0.5f));
        compare(origin, dir, static_cast<uint32_t>(Random::Range(1, 16)) << 8,
                r % 2 ? QueryTriggerInteraction::Collide : QueryTriggerInteraction::Ignore);
    }
    // Straight down at points around each tile's and box's outline (in its own frame, at the
    // corners and along the sides), from two millimetres inside to two outside.
    for (SceneObject* o : objects) {
        const auto* box = o->GetComponent<BoxCollider>();
        const auto* hex = o->GetComponent<HexPrismCollider>();
        if (!box && !hex) continue;
        for (int k = 0; k < 12; ++k) {
            const float a = glm::radians(30.0f * static_cast<float>(k));
            const glm::vec3 out(std::cos(a), 0, std::sin(a));
            // The outline's distance from the centre in this direction.
            float reach;
            if (box) {
                reach = std::min(box->size.x * 0.5f / std::max(std::fabs(out.x), 1e-6f),
                                 box->size.z * 0.5f / std::max(std::fabs(out.z), 1e-6f));
            } else {
                // Corners on x: the angle from the nearest side's normal (at 30 + 60 n degrees).
                const float side = std::fmod(30.0f * static_cast<float>(k), 60.0f) - 30.0f;
                reach = hex->radius * 0.8660254f / std::cos(glm::radians(side));
            }
            for (const float off : {-0.002f, -0.0005f, 0.0f, 0.0005f, 0.002f}) {
                const glm::vec3 p = o->transform().TransformPoint(out * (reach + off));
                compare(p + glm::vec3(0, 1.5f, 0), {0, -1, 0}, kGroundMask,
                        QueryTriggerInteraction::Collide);
            }
        }
    }
    EXPECT_GT(meetings, 300);  // the rays do meet colliders
}

TEST(RaycastTest, AColliderLongAtRestIsFoundWhereItWasMovedByTheNextQuery) {
    World w;
    const uint32_t mask = Layers::Bit(physics_test::kHexagon);
    SceneObject& tile = Box(w, "tile", physics_test::kHexagon, {0, 0, 0}, {1, 0.2f, 1});
    w.StepFrames(60, 1.0f / 60.0f);
    tile.transform().SetPosition({5, 0, 0});
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, -1, 0}, 2.0f, mask));
    EXPECT_TRUE(Physics::Raycast({5, 1, 0}, {0, -1, 0}, 2.0f, mask));
    // Moved with its parent, too.
    SceneObject& pivot = w.CreateObject("pivot");
    tile.transform().SetParent(&pivot.transform());
    w.StepFrames(60, 1.0f / 60.0f);
    pivot.transform().SetPosition({0, 0, 7});
    EXPECT_TRUE(Physics::Raycast({5, 1, 7}, {0, -1, 0}, 2.0f, mask));
}

TEST(RaycastTest, AColliderSwitchedBackOnHasTheSizeItHasThen) {
    World w;
    SceneObject& o = Box(w, "box", 0, {0, 0, 0}, {1, 1, 1});
    auto& box = *o.GetComponent<BoxCollider>();
    RaycastHit hit;
    for (const float size : {1.0f, 1.0f, 3.0f}) {
        box.SetEnabled(false);
        w.Step(1.0f / 60.0f);
        box.size = glm::vec3(size);
        box.SetEnabled(true);
        ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f)) << size;
        EXPECT_NEAR(hit.point.y, size * 0.5f, 2e-3f) << size;
    }
}

TEST(RaycastTest, ThousandsOfTilesArrivingInRowsAreFoundAsByAPlainBulletWorld) {
    World w;
    Random::Seed(3);
    // Rows of tiles (a balanced subtree of their own), a few more one by one later.
    std::vector<SceneObject*> tiles = TileRows(w, 3000);
    PhysicsScene& scene = *PhysicsScene::Find(w);
    auto compare = [&](int round) {
        std::vector<RaycastHit> a, b;
        for (int r = 0; r < 200; ++r) {
            const glm::vec3 origin(Random::Range(-2.0f, 36.0f), 2.0f, Random::Range(-2.0f, 58.0f));
            const glm::vec3 dir(Random::Range(-1.0f, 1.0f), -1.0f, Random::Range(-1.0f, 1.0f));
            scene.RaycastAll(origin, dir, 6.0f, ~0u, true, a);
            scene.RaycastAllPlainBullet(origin, dir, 6.0f, ~0u, true, b);
            ASSERT_EQ(a.size(), b.size()) << "round " << round << " ray " << r;
            for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].collider, b[i].collider);
        }
    };
    w.Step(1.0f / 60.0f);
    compare(0);
    for (size_t i = 0; i < tiles.size(); i += 3) tiles[i]->SetActive(false);
    for (int i = 0; i < 10; ++i)
        Hex(w, "late", physics_test::kHexagon,
            {Random::Range(0.0f, 34.0f), 0, Random::Range(0.0f, 56.0f)}, 0.5f, 0.2f);
    w.Step(1.0f / 60.0f);
    compare(1);
    for (size_t i = 0; i < tiles.size(); i += 3) tiles[i]->SetActive(true);
    w.Step(1.0f / 60.0f);
    compare(2);
}

// Levels cleared and laid again and again: a tree built again after most of its tiles left, and
// the next level's tiles built into the nodes it gave up, find what a plain Bullet world finds.
TEST(RaycastTest, LevelsClearedAndLaidAgainAreFoundAsByAPlainBulletWorld) {
    World w;
    Random::Seed(5);
    std::vector<SceneObject*> tiles = TileRows(w, 2000);
    PhysicsScene& scene = *PhysicsScene::Find(w);
    w.Step(1.0f / 60.0f);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Nine in ten leave; the rest come back elsewhere, rows of a new level.
        for (size_t i = 0; i < tiles.size(); ++i)
            if (i % 10 != 0) tiles[i]->SetActive(false);
        w.Step(1.0f / 60.0f);
        const float shift = 0.4f * static_cast<float>(round + 1);
        for (size_t i = 0; i < tiles.size(); ++i) {
            if (i % 10 == 0) continue;
            tiles[i]->transform().SetPosition({0.866f * static_cast<float>(i % 40) + shift, 0.0f,
                                               0.75f * static_cast<float>(i / 40) - shift});
            tiles[i]->SetActive(true);
        }
        w.Step(1.0f / 60.0f);
        std::vector<RaycastHit> a, b;
        size_t hits = 0;
        for (int r = 0; r < 100; ++r) {
            const glm::vec3 origin(Random::Range(-2.0f, 36.0f), 2.0f, Random::Range(-2.0f, 38.0f));
            const glm::vec3 dir(Random::Range(-1.0f, 1.0f), -1.0f, Random::Range(-1.0f, 1.0f));
            scene.RaycastAll(origin, dir, 6.0f, ~0u, true, a);
            scene.RaycastAllPlainBullet(origin, dir, 6.0f, ~0u, true, b);
            ASSERT_EQ(a.size(), b.size()) << "ray " << r;
            for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i].collider, b[i].collider);
            hits += a.size();
        }
        EXPECT_GT(hits, 100u);  // the rays went through the course, not past it
    }
}

// When tiles leave (most of them at once as a level is cleared, or a few), the ones that stay
// are hit exactly where and as far as in a world holding only them. A crowd of colliders on
// another layer, out of the rays' reach, makes the scene look for the ones that stay in the
// tree itself rather than in its list of colliders.
TEST(RaycastTest, TilesThatStayWhenOthersLeaveAreHitAsInAWorldOfThemAlone) {
    struct Case {
        const char* what;
        bool (*stays)(int i);
        int crowd;  // colliders on the platform layer, far below the tiles
    };
    const Case cases[] = {
        {"three in four leave", [](int i) { return i % 4 == 0; }, 0},
        {"one in ten leaves", [](int i) { return i % 10 != 0; }, 0},
        {"all but one leave", [](int i) { return i == 1232; }, 0},
        {"three in four leave beside a crowd", [](int i) { return i % 4 == 0; }, 6000},
    };
    constexpr int kTiles = 3000;
    constexpr uint32_t kTileLayer = 1u << physics_test::kHexagon;
    const auto at = [](int i) {
        return glm::vec3(0.866f * static_cast<float>(i % 40), 0.0f,
                         0.75f * static_cast<float>(i / 40));
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World cleared;
        std::vector<SceneObject*> tiles;
        for (int i = 0; i < kTiles; ++i)
            tiles.push_back(&Hex(cleared, std::to_string(i), physics_test::kHexagon, at(i), 0.5f,
                                 0.2f, i % 2 == 1));
        for (int i = 0; i < c.crowd; ++i)
            Hex(cleared, "crowd", physics_test::kPlatform, at(i) - glm::vec3(0, 100, 0), 0.5f,
                0.2f);
        cleared.Step(1.0f / 60.0f);
        for (int i = 0; i < kTiles; ++i)
            if (!c.stays(i)) tiles[static_cast<size_t>(i)]->SetActive(false);
        World alone;
        for (int i = 0; i < kTiles; ++i)
            if (c.stays(i))
                Hex(alone, std::to_string(i), physics_test::kHexagon, at(i), 0.5f, 0.2f,
                    i % 2 == 1);
        alone.Step(1.0f / 60.0f);
        Random::Seed(11);
        std::vector<RaycastHit> a, b;
        for (int r = 0; r < 300; ++r) {
            // Some rays straight down onto a tile that stays, the others anywhere.
            glm::vec3 origin(Random::Range(-2.0f, 36.0f), 2.0f, Random::Range(-2.0f, 58.0f));
            glm::vec3 dir(Random::Range(-1.0f, 1.0f), -1.0f, Random::Range(-1.0f, 1.0f));
            if (r % 3 == 0) {
                origin = at(1232) + glm::vec3(Random::Range(-0.3f, 0.3f), 2.0f, 0.0f);
                dir = glm::vec3(0, -1, 0);
            }
            PhysicsScene::Find(cleared)->RaycastAll(origin, dir, 6.0f, kTileLayer, true, a);
            PhysicsScene::Find(alone)->RaycastAll(origin, dir, 6.0f, kTileLayer, true, b);
            ASSERT_EQ(a.size(), b.size()) << "ray " << r;
            for (size_t i = 0; i < a.size(); ++i) {
                EXPECT_EQ(a[i].gameObject->name, b[i].gameObject->name) << "ray " << r;
                EXPECT_EQ(a[i].distance, b[i].distance) << "ray " << r;
            }
            if (r % 3 == 0) {
                EXPECT_FALSE(a.empty()) << "ray " << r;
            }
        }
    }
}

}  // namespace
