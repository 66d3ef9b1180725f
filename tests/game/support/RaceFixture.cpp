#include "tests/game/support/RaceFixture.h"

#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/EnemyController.h"
#include "game/characters/PlayerController.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/HexagonObject.h"
#include "game/world/PoolManager.h"

namespace racetest {

namespace {

engine::ParticleSystem& Effect(engine::World& world, engine::SceneObject& parent, const char* name) {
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
    root.AddComponent<engine::Animator>();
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

RaceWorld::RaceWorld(int poolSize) {
    settings = std::make_shared<Settings>();
    engine::SceneObject& managers = world.CreateObject("GameManager");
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

void RaceWorld::SetPlaying(bool playing) {
    gm->status = playing ? GameManager::Status::Playing : GameManager::Status::WaitingForTap;
}

}  // namespace racetest
