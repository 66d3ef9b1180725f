#include "tests/game/support/RaceFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/world/Bridge.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/HexagonObject.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"

namespace racetest {

namespace {

engine::ParticleSystem& Effect(engine::World& world, engine::SceneObject& parent,
                               const char* name) {
    engine::SceneObject& o = world.CreateObject(name, &parent.transform());
    return o.AddComponent<engine::ParticleSystem>();
}

template <class Tile>
engine::SceneObject& TileTemplate(engine::World& world, const char* name) {
    engine::SceneObject& t = world.CreateTemplate(name);
    t.layer = engine::Layers::kHexagon;
    t.AddComponent<engine::MeshRenderer>();
    auto& solid = t.AddComponent<engine::HexPrismCollider>();
    solid.radius = 0.5f;
    solid.height = 0.2f;
    auto& volume = t.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(0.8f, 1.0f, 0.8f);
    volume.center = glm::vec3(0, 0.5f, 0);
    auto& tile = t.AddComponent<Tile>();
    tile.placementParticle = &Effect(world, t, "placement");
    tile.movementParticle = &Effect(world, t, "movement");
    return t;
}

}  // namespace

// The runner's animation parameters; no states, so nothing moves but the values are kept.
std::shared_ptr<engine::AnimatorController> RunnerController() {
    static std::shared_ptr<engine::AnimatorController> c = [] {
        auto made = std::make_shared<engine::AnimatorController>();
        using T = engine::AnimatorParameterType;
        const std::pair<const char*, T> params[] = {{"idle1", T::Trigger}, {"jump2", T::Trigger},
                                                    {"win", T::Trigger},   {"IdleFloat", T::Float},
                                                    {"bringing", T::Bool}, {"placing", T::Bool},
                                                    {"float", T::Bool},    {"run", T::Bool}};
        for (const auto& [name, type] : params) {
            engine::AnimatorParameter p;
            p.name = name;
            p.type = type;
            made->parameters.push_back(p);
        }
        return made;
    }();
    return c;
}

template <class R>
R& AddRunnerParts(engine::World& world, engine::SceneObject& root) {
    engine::SceneObject& body = world.CreateObject("body", &root.transform());
    body.AddComponent<engine::MeshRenderer>();
    engine::SceneObject& pivot = world.CreateObject("HexPivot", &root.transform());
    pivot.transform().SetLocalPosition({0, 1, -0.3f});
    engine::SceneObject& crownHolder = world.CreateObject("CrownHolder", &root.transform());
    crownHolder.transform().SetLocalPosition({0, 2.2f, 0});
    engine::SceneObject& crown = world.CreateObject("Crown", &crownHolder.transform());
    crown.SetActive(false);
    root.AddComponent<engine::Animator>().controller = RunnerController();
    auto& capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule.radius = 0.3f;
    capsule.height = 1.6f;
    capsule.center = glm::vec3(0, 0.8f, 0);
    auto& body3d = root.AddComponent<engine::Rigidbody>();
    body3d.freezeRotation = true;
    R& r = root.AddComponent<R>();
    r.HexPivot = &pivot;
    r.Crown = &crown;
    r.SpawnParticle = &Effect(world, root, "spawn");
    return r;
}

template PlayerController& AddRunnerParts<PlayerController>(engine::World&, engine::SceneObject&);
template EnemyController& AddRunnerParts<EnemyController>(engine::World&, engine::SceneObject&);

Templates MakeTemplates(engine::World& world) {
    Templates t;
    t.hexagon = &TileTemplate<Hexagon>(world, "hexagon");
    t.hexagonBridge = &TileTemplate<HexagonBridge>(world, "hexagonBridge");
    t.hexagonObject = &world.CreateTemplate("hexagonObject");
    t.hexagonObject->AddComponent<engine::MeshRenderer>();
    t.hexagonObject->AddComponent<HexagonObject>();
    t.splash = &world.CreateTemplate("splash");
    t.splash->AddComponent<engine::ParticleSystem>();
    t.enemy = &world.CreateTemplate("enemy");
    AddRunnerParts<EnemyController>(world, *t.enemy);
    return t;
}

engine::SceneObject& Water(engine::World& world, float size) {
    engine::SceneObject& o = world.CreateObject("Water");
    o.layer = engine::Layers::kPlane;
    o.transform().SetPosition({0, -0.5f, 0});
    o.AddComponent<engine::BoxCollider>().size = glm::vec3(size, 1, size);
    return o;
}

template <class P>
P& Island(engine::World& world, const glm::vec3& center, const glm::vec3& size) {
    engine::SceneObject& o = world.CreateObject("Island");
    o.SetActive(false);
    o.layer = engine::Layers::kPlatform;
    o.transform().SetPosition(center - glm::vec3(0, size.y * 0.5f, 0));
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>().size = size;
    P& p = o.AddComponent<P>();
    o.SetActive(true);
    return p;
}
template Platform& Island<Platform>(engine::World&, const glm::vec3&, const glm::vec3&);
template StartPlatform& Island<StartPlatform>(engine::World&, const glm::vec3&, const glm::vec3&);

Bridge& MakeBridge(engine::World& world, const glm::vec3& a, const glm::vec3& b) {
    engine::SceneObject& root = world.CreateObject("Bridge");
    root.SetActive(false);
    root.transform().SetPosition((a + b) * 0.5f);
    engine::SceneObject& start = world.CreateObject("start", &root.transform());
    start.tag = "bridgePoint";
    start.transform().SetPosition(a);
    engine::SceneObject& end = world.CreateObject("end", &root.transform());
    end.tag = "bridgePoint";
    end.transform().SetPosition(b);
    engine::SceneObject& mesh = world.CreateObject("Bridge", &root.transform());
    mesh.layer = engine::Layers::kBridge;
    const glm::vec3 d = b - a;
    mesh.transform().SetRotation(engine::EulerToQuat({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
    mesh.AddComponent<engine::MeshRenderer>();
    auto& path = mesh.AddComponent<engine::BoxCollider>();
    path.isTrigger = true;
    path.size = glm::vec3(1.0f, 0.2f, glm::length(d));
    auto& editor = root.AddComponent<EditorBridgeBehaviour>();
    editor.StartHandle = &start;
    editor.EndHandle = &end;
    editor.Mesh = &mesh;
    Bridge& bridge = root.AddComponent<Bridge>();
    root.SetActive(true);
    return bridge;
}

FinalPlatform& FinishIsland(engine::World& world, const glm::vec3& center, const glm::vec3& size) {
    engine::SceneObject& o = world.CreateObject("FinalPlatform");
    o.SetActive(false);
    o.layer = engine::Layers::kPlatform;
    o.transform().SetPosition(center - glm::vec3(0, size.y * 0.5f, 0));
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>().size = size;
    // Platform too, so runners that step on it know where they are.
    o.AddComponent<Platform>();
    FinalPlatform& f = o.AddComponent<FinalPlatform>();
    engine::SceneObject& finish = world.CreateObject("Finish", &o.transform());
    finish.tag = "Finish";
    finish.transform().SetPosition(center + glm::vec3(0, 1, -size.z * 0.25f));
    auto& volume = finish.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(size.x, 2, 1);
    engine::SceneObject* places[3];
    for (int i = 0; i < 3; ++i) {
        places[i] = &world.CreateObject("place", &o.transform());
        places[i]->transform().SetPosition(center +
                                           glm::vec3(-2.0f + 2.0f * i, 0.5f, size.z * 0.3f));
    }
    f.firstPlace = places[1];
    f.secondPlace = places[0];
    f.thirdPlace = places[2];
    o.SetActive(true);
    return f;
}

RaceWorld::RaceWorld(int poolSize) {
    settings = std::make_shared<Settings>();
    // Only the game manager's shared state: kept inactive so that its level cycle (which would
    // clear and load levels) stays out of these tests. The runners find it all the same.
    engine::SceneObject& managers = world.CreateObject("GameManager");
    managers.SetActive(false);
    gm = &managers.AddComponent<GameManager>();
    gm->settings = settings;

    templates = MakeTemplates(world);
    engine::SceneObject& poolObject = world.CreateObject("PoolManager");
    poolObject.SetActive(false);
    pool = &poolObject.AddComponent<PoolManager>();
    auto entry = [](engine::SceneObject* tpl, const char* tag, int n, bool ext) {
        PoolObject p;
        p.objectTemplate = tpl;
        p.BaseCardinality = n;
        p.Extensible = ext;
        p.tag = tag;
        return p;
    };
    pool->objects = {entry(templates.hexagon, "hexagon", poolSize, true),
                     entry(templates.hexagonBridge, "hexagonBridge", poolSize, true),
                     entry(templates.hexagonObject, "hexagonObject", poolSize, true),
                     entry(templates.enemy, "enemy", 3, false),
                     entry(templates.splash, "splash", 4, true)};
    poolObject.SetActive(true);

    engine::SceneObject& gridObject = world.CreateObject("Grid");
    gridObject.AddComponent<engine::Grid>();
    grid = &gridObject.AddComponent<GridManager>();
}

RaceWorld::~RaceWorld() = default;

int RaceWorld::PaveBridges(const glm::vec2& minXZ, const glm::vec2& maxXZ) {
    engine::Grid& g = *grid->_grid;
    const glm::ivec3 a = g.WorldToCell({minXZ.x, 0, minXZ.y});
    const glm::ivec3 b = g.WorldToCell({maxXZ.x, 0, maxXZ.y});
    int laid = 0;
    for (int y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1; ++y) {
        for (int x = std::min(a.x, b.x) - 1; x <= std::max(a.x, b.x) + 1; ++x) {
            const glm::vec3 ref = g.CellToWorld({x, y, 0});
            engine::RaycastHit hit;
            if (!engine::Physics::Raycast(ref + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 3.0f,
                                          engine::Layers::Bit(engine::Layers::kBridge)))
                continue;
            engine::SceneObject* tile = grid->SpawnHexagon(hit.point, true);
            if (!tile) continue;
            gm->bridgeHexagons.push_back(tile);
            tile->GetComponent<engine::MeshRenderer>()->material().SetColor(
                "_Color", settings->hexBridgeDefaultColor);
            ++laid;
        }
    }
    for (Bridge* bridge : world.FindObjectsOfType<Bridge>()) bridge->DisableRendering();
    return laid;
}

void RaceWorld::SetPlaying(bool playing) {
    gm->status = playing ? GameManager::Status::Playing : GameManager::Status::WaitingForTap;
}

}  // namespace racetest
