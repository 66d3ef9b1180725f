// Cost of the physics the race leans on: the level set-up's bridge stencil, the runners' ground
// probes and one physics step of a full level.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Layers.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/CourseLayers.h"

using namespace engine;

namespace {

// Centre to flat side of a hexagon whose corners lie 0.5 from its centre: 0.8660254 * 0.5 =
// 0.4330127. Twice this, 0.866, is the column spacing of the grids below.
constexpr float kApothem = 0.8660254f * 0.5f;

// `size` is the full edge length, so a box of height 1 centred at y = -0.5 has its top at y = 0.
// The Bullet boxes further down take half of each edge.
SceneObject& AddBox(World& w, int layer, const glm::vec3& pos, const glm::vec3& size,
                    bool trigger = false) {
    SceneObject& o = w.CreateObject("box");
    o.layer = layer;
    o.transform().SetPosition(pos);
    auto& c = o.AddComponent<BoxCollider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
}

// `count` laid tiles on the hexagonal grid over the water, in rows along z; with `volumes` each
// also has the trigger volume that counts the runners stepping on it.
void AddTiles(World& w, int count, bool volumes = false) {
    for (int i = 0; i < count; ++i) {
        const int col = i % 40, row = i / 40;
        SceneObject& o = w.CreateObject("tile");
        o.layer = CourseLayers::kHexagon;
        // Odd rows shift by half a column so the hexagons interlock, and rows lie 0.75 apart, 1.5
        // times the radius. Tile 41 is column 1 of row 1: x = 1.5 * 0.866 - 17 = -15.70, z = 5.75.
        o.transform().SetPosition(
            {(static_cast<float>(col) + 0.5f * static_cast<float>(row & 1)) * 2 * kApothem - 17.0f,
             0.1f, static_cast<float>(row) * 0.75f + 5.0f});
        o.transform().SetEulerAngles({0, 90, 0});
        auto& c = o.AddComponent<HexPrismCollider>();
        c.radius = 0.5f;
        c.height = 0.2f;
        // The volume is a second collider on the same object, so 3,000 tiles make 6,000 colliders.
        if (volumes) {
            auto& v = o.AddComponent<HexPrismCollider>();
            v.radius = 0.5f;
            v.height = 0.4f;
            v.isTrigger = true;
        }
    }
}

// Islands alternate between x = -10 and x = 10 and move 5 along z each time, so two on the same
// side are 10 apart and, being 4 deep, never overlap. Island 3 lies at x = 10, z = 15. Their tops
// are level with the water's at y = 0.
void AddIslands(World& w, int count) {
    for (int i = 0; i < count; ++i)
        AddBox(w, CourseLayers::kPlatform,
               {static_cast<float>(i % 2) * 20.0f - 10.0f, -0.5f, static_cast<float>(i) * 5.0f},
               {8, 1, 4});
}

// The level set-up's scan: one 3-unit ray down from 1 above each cell of 100 x 140, "Bridge" only.
void BM_BridgeStencil(benchmark::State& state) {
    World w;
    AddBox(w, CourseLayers::kPlane, {0, -0.5f, 60}, {200, 1, 200});
    AddTiles(w, 2000);
    AddIslands(w, 20);
    for (int b = 0; b < 8; ++b)  // the pre-built bridges
        AddBox(
            w, CourseLayers::kBridge,
            {static_cast<float>(b % 3) * 8.0f - 8.0f, -0.01f, static_cast<float>(b) * 12.0f + 3.0f},
            {2, 0.2f, 8});
    // Water, tiles and islands stay in the world but outside the mask: they add to what the scan
    // has to pass over, never to the hits.
    const uint32_t bridge = Layers::Bit(CourseLayers::kBridge);
    // Run before the loop so that taking in the 2,029 new colliders is not charged to the first
    // timed scan.
    Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, bridge);  // first sync
    int hits = 0;
    for (auto _ : state) {
        // Reset for each scan, so the counter reports the hits of one scan however many iterations
        // run.
        hits = 0;
        for (int x = -50; x < 50; ++x)
            for (int y = 0; y < 140; ++y) {
                // Same half-column shift as the tiles, without their offset. Cell x = -50, y = 1
                // gives -49.5 * 0.866 = -42.87 and z = 0.75. One scan casts 14,000 rays.
                const glm::vec3 c(
                    (static_cast<float>(x) + 0.5f * static_cast<float>(y & 1)) * 2 * kApothem, 0.0f,
                    static_cast<float>(y) * 0.75f);
                RaycastHit hit;
                if (Physics::Raycast(c + glm::vec3(0, 1, 0), {0, -1, 0}, hit, 3.0f, bridge)) ++hits;
            }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
}
BENCHMARK(BM_BridgeStencil)->Unit(benchmark::kMillisecond);

// The same scan in one ordinary Bullet world with layers as collision groups, for comparison.
void BM_BridgeStencilPlainBullet(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    // The world keeps pointers to the three objects above, so they are declared first and
    // destroyed after it.
    btCollisionWorld world(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Takes ownership of `shape`. The Bullet world stores plain pointers, so both vectors must
    // keep their elements alive for as long as rays are cast.
    auto add = [&](btCollisionShape* shape, const btVector3& at, int layer) {
        shapes.emplace_back(shape);
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        o->getWorldTransform().setOrigin(at);
        // The group is the layer's bit and the mask -1 accepts every group, which leaves the
        // filtering to the ray's own mask.
        world.addCollisionObject(o.get(), 1 << layer, -1);
        objects.push_back(std::move(o));
    };
    add(new btBoxShape(btVector3(100, 0.5f, 100)), btVector3(0, -0.5f, 60), CourseLayers::kPlane);
    for (int i = 0; i < 2000; ++i) {
        const int col = i % 40, row = i / 40;
        auto* hull = new btConvexHullShape();
        // Bullet adds its default collision margin of 0.04 around a hull, so the corners are drawn
        // in: 0.46 + 0.04 = 0.5 for the radius, 0.06 + 0.04 = 0.1 for half the height. The first
        // corner, at 90 degrees, points along z, which leaves flat sides facing the neighbours in
        // the row.
        for (int k = 0; k < 6; ++k) {
            const float a = glm::radians(60.0f * static_cast<float>(k) + 90.0f);
            hull->addPoint(btVector3(0.46f * std::cos(a), 0.06f, 0.46f * std::sin(a)), false);
            hull->addPoint(btVector3(0.46f * std::cos(a), -0.06f, 0.46f * std::sin(a)), false);
        }
        // The points were added with `false`, which puts off the bounds; they are computed once
        // here and must be ready before the hull is used.
        hull->recalcLocalAabb();
        add(hull,
            btVector3(
                (static_cast<float>(col) + 0.5f * static_cast<float>(row & 1)) * 2 * kApothem -
                    17.0f,
                0.1f, static_cast<float>(row) * 0.75f + 5.0f),
            CourseLayers::kHexagon);
    }
    for (int i = 0; i < 20; ++i)
        add(new btBoxShape(btVector3(4, 0.5f, 2)),
            btVector3(static_cast<float>(i % 2) * 20.0f - 10.0f, -0.5f,
                      static_cast<float>(i) * 5.0f),
            CourseLayers::kPlatform);
    for (int b = 0; b < 8; ++b)
        add(new btBoxShape(btVector3(1, 0.1f, 4)),
            btVector3(static_cast<float>(b % 3) * 8.0f - 8.0f, -0.01f,
                      static_cast<float>(b) * 12.0f + 3.0f),
            CourseLayers::kBridge);
    world.updateAabbs();
    int hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int x = -50; x < 50; ++x)
            for (int y = 0; y < 140; ++y) {
                const btVector3 c(
                    (static_cast<float>(x) + 0.5f * static_cast<float>(y & 1)) * 2 * kApothem, 0.0f,
                    static_cast<float>(y) * 0.75f);
                // From y = 1 to y = -2, the same 3 units as the engine's ray.
                const btVector3 from = c + btVector3(0, 1, 0), to = c + btVector3(0, -2, 0);
                // A new callback for each ray: it remembers the closest hit so far, and a reused
                // one would cut the next ray short.
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                cb.m_collisionFilterMask = 1 << CourseLayers::kBridge;
                // Selects Bullet's GJK convex cast for the ray test in place of the default
                // sub-simplex one.
                cb.m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                world.rayTest(from, to, cb);
                if (cb.hasHit()) ++hits;
            }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    // `objects` is destroyed before `world`, whose destructor still visits the objects it holds,
    // so they are taken out first.
    for (auto& o : objects) world.removeCollisionObject(o.get());
}
BENCHMARK(BM_BridgeStencilPlainBullet)->Unit(benchmark::kMillisecond);

// Four runners' ground probes (all hits, triggers included) among 3,000 colliders.
void BM_FourGroundProbes(benchmark::State& state) {
    World w;
    AddBox(w, CourseLayers::kPlane, {0, -0.5f, 60}, {200, 1, 200});
    // 2,979 tiles, 20 islands and the water make the 3,000 colliders.
    AddTiles(w, 2979);
    AddIslands(w, 20);
    const uint32_t mask = CourseLayers::GroundMask();
    // The last runner stands on island 0, whose top is at y = 0; the others are at y = 0.2, the
    // height of a tile's top.
    const glm::vec3 feet[4] = {{-3, 0.2f, 10}, {0, 0.2f, 20}, {4, 0.2f, 30}, {-10, 0.0f, 0}};
    Physics::Raycast({0, 1, 0}, {0, -1, 0}, 3.0f, mask);  // first sync
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (const auto& f : feet)
            hits += Physics::RaycastAll(f + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, mask,
                                        QueryTriggerInteraction::Collide)
                        .size();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FourGroundProbes)->Unit(benchmark::kMicrosecond);

// The runners' updates of one frame: each moves, then probes, so every probe first looks for
// moved colliders among the 6,000 of a level whose tiles all carry trigger volumes.
void BM_FourRunnersMoveAndProbe(benchmark::State& state) {
    World w;
    AddBox(w, CourseLayers::kPlane, {0, -0.5f, 60}, {200, 1, 200});
    AddTiles(w, 3000, true);
    const uint32_t mask = CourseLayers::GroundMask();
    std::vector<SceneObject*> runners;
    for (int i = 0; i < 4; ++i) {
        SceneObject& r = w.CreateObject("runner");
        r.transform().SetPosition({static_cast<float>(i) * 3.0f - 5.0f, 0.2f, 5.0f});
        r.AddComponent<CapsuleCollider>().center = {0, 1, 0};
        runners.push_back(&r);
    }
    w.StepFrames(40, w.time().fixedDeltaTime);  // the level has settled
    float z = 0.0f;
    size_t hits = 0;
    for (auto _ : state) {
        // Runs from z = 5 to about 45 and starts again, which stays over the tiles: their 75 rows
        // reach z = 60.5.
        z = z > 40.0f ? 0.0f : z + 0.05f;
        hits = 0;
        // Moving and probing must alternate. If all four moved first, the first probe could take
        // in every move and the other three would find nothing new.
        for (SceneObject* r : runners) {
            glm::vec3 p = r->transform().position();
            p.z = 5.0f + z;
            r->transform().SetPosition(p);
            hits += Physics::RaycastAll(p + glm::vec3(0, 1, 0), {0, -1, 0}, 2.0f, mask,
                                        QueryTriggerInteraction::Collide)
                        .size();
        }
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = static_cast<double>(hits);
}
BENCHMARK(BM_FourRunnersMoveAndProbe)->Unit(benchmark::kMicrosecond);

// One physics step of a level: 4 runner bodies walking over 3,000 static tiles, 30 trigger
// volumes (spawners, the finish, bridge adjustments).
void BM_PhysicsStep(benchmark::State& state) {
    World w;
    AddBox(w, CourseLayers::kPlane, {0, -0.5f, 60}, {200, 1, 200});
    AddTiles(w, 3000, state.range(0) != 0);
    // Six columns 5 apart and five rows 10 apart, z = 5 to 45, the stretch the runners walk.
    // Volume 13 is column 1 of row 2: x = -10, z = 25.
    for (int i = 0; i < 30; ++i)
        AddBox(w, Layers::kDefault,
               {static_cast<float>(i % 6) * 5.0f - 15.0f, 0.5f,
                static_cast<float>(i / 6) * 10.0f + 5.0f},
               {2, 1, 2}, true);
    std::vector<SceneObject*> runners;
    for (int i = 0; i < 4; ++i) {
        SceneObject& r = w.CreateObject("runner");
        r.transform().SetPosition({static_cast<float>(i) * 3.0f - 5.0f, 0.2f, 5.0f});
        auto& c = r.AddComponent<CapsuleCollider>();
        c.radius = 0.3f;
        c.height = 1.6f;
        // Half the height, so the capsule's lower end is at the object's origin, the runner's
        // feet.
        c.center = {0, 0.8f, 0};
        r.AddComponent<Rigidbody>();
        runners.push_back(&r);
    }
    const float dt = w.time().fixedDeltaTime;
    w.StepFrames(30, dt);
    float z = 0.0f;
    for (auto _ : state) {
        // The game walks the runners forward between steps.
        z += 0.05f;
        if (z > 40.0f) z = 0.0f;
        for (size_t i = 0; i < runners.size(); ++i) {
            // Read back after each step, so x and y stay as physics left them and just z is
            // overwritten.
            glm::vec3 p = runners[i]->transform().position();
            p.z = 5.0f + z;
            runners[i]->transform().SetPosition(p);
        }
        w.Step(dt);
    }
}
// Argument 1: every tile also carries its trigger volume, resting against the water and its
// neighbours (thousands of quiet pairs).
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
