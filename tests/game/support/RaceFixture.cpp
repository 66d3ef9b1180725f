/*
 * Builds a small race course from code, so that tests can run the game's own components without
 * loading a scene. A RaceWorld first makes the templates, then the game manager, pool and grid
 * that use them. BuildTestLevel adds water, islands, bridges and a spawner to that world and has
 * PaveBridges cover the bridges with tiles. SetUpRunners then takes opponents from the pool,
 * places them and fills the game manager's list of runners, which Rank sorts by distance to the
 * finish. Several builders keep an object inactive until its parts are in place.
 */
#include "tests/game/support/RaceFixture.h"

#include <algorithm>
#include <cmath>

#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/Random.h"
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
#include "game/core/RaceRanking.h"
#include "game/world/Bridge.h"
#include "game/world/CourseLayers.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/HexagonObject.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"
#include "game/world/Spawner.h"

namespace racetest {

namespace {

// A short burst, as the content's tile and runner effects are; it switches its object off when
// done, so finished effects cost nothing.
engine::ParticleSystem& Effect(engine::World& world, engine::SceneObject& parent,
                               const char* name) {
    engine::SceneObject& o = world.CreateObject(name, &parent.transform());
    auto& ps = o.AddComponent<engine::ParticleSystem>();
    ps.loop = false;
    ps.duration = 0.3f;
    ps.startLifetime = 0.4f;
    ps.rateOverTime = 20.0f;
    ps.stopAction = engine::ParticleSystemStopAction::Disable;
    return ps;
}

// Makes the template for one kind of tile: a flat hexagonal prism and a taller trigger box above
// it. Tile must have the two particle fields filled in below.
template <class Tile>
engine::SceneObject& TileTemplate(engine::World& world, const char* name) {
    engine::SceneObject& t = world.CreateTemplate(name);
    t.layer = CourseLayers::kHexagon;
    t.AddComponent<engine::MeshRenderer>();
    auto& solid = t.AddComponent<engine::HexPrismCollider>();
    solid.radius = 0.5f;
    solid.height = 0.2f;
    auto& volume = t.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(0.8f, 1.0f, 0.8f);
    // Raised by half its height, so the trigger reaches from y = 0 to y = 1 above the tile's
    // origin.
    volume.center = glm::vec3(0, 0.5f, 0);
    auto& tile = t.AddComponent<Tile>();
    tile.placementParticle = &Effect(world, t, "placement");
    tile.movementParticle = &Effect(world, t, "movement");
    return t;
}

}  // namespace

// The runner's animation parameters; no states, so nothing moves but the values are kept.
std::shared_ptr<engine::AnimatorController> RunnerController() {
    // Built on the first call and then shared by every runner in the process, so a change made to
    // it in one test carries over to the next.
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

// Gives root the parts that both kinds of runner need. R goes on after the animator, capsule and
// body, so these are there for it to find. Its references are filled in only after it has been
// added, so code that runs during the adding cannot count on them.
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
    // Half the height, which puts the capsule's bottom at the runner's origin: it spans y = 0 to
    // 1.6.
    capsule.center = glm::vec3(0, 0.8f, 0);
    auto& body3d = root.AddComponent<engine::Rigidbody>();
    // Without this a collision could tip the upright capsule over.
    body3d.freezeRotation = true;
    R& r = root.AddComponent<R>();
    r.HexPivot = &pivot;
    r.Crown = &crown;
    r.SpawnParticle = &Effect(world, root, "spawn");
    return r;
}

// The template's body is in this source file, so other files can link only to the kinds named
// here. A new runner type needs a line of its own.
template PlayerController& AddRunnerParts<PlayerController>(engine::World&, engine::SceneObject&);
template EnemyController& AddRunnerParts<EnemyController>(engine::World&, engine::SceneObject&);

Templates MakeTemplates(engine::World& world) {
    Templates t;
    t.hexagon = &TileTemplate<Hexagon>(world, "hexagon");
    t.hexagonBridge = &TileTemplate<HexagonBridge>(world, "hexagonBridge");
    // Unlike the two tile templates, this one is given no collider.
    t.hexagonObject = &world.CreateTemplate("hexagonObject");
    t.hexagonObject->AddComponent<engine::MeshRenderer>();
    t.hexagonObject->AddComponent<HexagonObject>();
    t.splash = &world.CreateTemplate("splash");
    auto& splash = t.splash->AddComponent<engine::ParticleSystem>();
    splash.loop = false;
    splash.duration = 0.3f;
    splash.startLifetime = 0.6f;
    t.enemy = &world.CreateTemplate("enemy");
    AddRunnerParts<EnemyController>(world, *t.enemy);
    return t;
}

// The box is 1 thick and centred at y = -0.5, so its top is at y = 0, level with the islands in
// BuildTestLevel. It is the layer, not the height, that tells water from land.
engine::SceneObject& Water(engine::World& world, float size) {
    engine::SceneObject& o = world.CreateObject("Water");
    o.layer = CourseLayers::kPlane;
    o.transform().SetPosition({0, -0.5f, 0});
    o.AddComponent<engine::BoxCollider>().size = glm::vec3(size, 1, size);
    return o;
}

// The centre is the middle of the top surface, not of the box: with y = 0 and a height of 1 the
// object sits at y = -0.5.
template <class P>
P& Island(engine::World& world, const glm::vec3& center, const glm::vec3& size) {
    engine::SceneObject& o = world.CreateObject("Island");
    // Off until P is on, so P wakes with the layer, place and collider already set. Whatever the
    // caller fills in on the returned P comes after that.
    o.SetActive(false);
    o.layer = CourseLayers::kPlatform;
    o.transform().SetPosition(center - glm::vec3(0, size.y * 0.5f, 0));
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>().size = size;
    P& p = o.AddComponent<P>();
    o.SetActive(true);
    return p;
}
// As with the runner parts, only the island kinds listed here can be used from other files.
template Platform& Island<Platform>(engine::World&, const glm::vec3&, const glm::vec3&);
template StartPlatform& Island<StartPlatform>(engine::World&, const glm::vec3&, const glm::vec3&);

// Lays a bridge between two world points. The handles mark its ends, and a child box, turned and
// stretched to fit, covers the way between them.
Bridge& MakeBridge(engine::World& world, const glm::vec3& a, const glm::vec3& b) {
    engine::SceneObject& root = world.CreateObject("Bridge");
    root.SetActive(false);
    // The root is moved before it has children, since moving it later would carry the handles away
    // from a and b.
    root.transform().SetPosition((a + b) * 0.5f);
    engine::SceneObject& start = world.CreateObject("start", &root.transform());
    start.tag = "bridgePoint";
    start.transform().SetPosition(a);
    engine::SceneObject& end = world.CreateObject("end", &root.transform());
    end.tag = "bridgePoint";
    end.transform().SetPosition(b);
    engine::SceneObject& mesh = world.CreateObject("Bridge", &root.transform());
    mesh.layer = CourseLayers::kBridge;
    const glm::vec3 d = b - a;
    // The box is long in z, so the turn is measured from +z towards +x, in degrees. A bridge along
    // +z gets 0 and one along +x gets 90.
    mesh.transform().SetRotation(engine::EulerToQuat({0, std::atan2(d.x, d.z) * 57.29578f, 0}));
    mesh.AddComponent<engine::MeshRenderer>();
    auto& path = mesh.AddComponent<engine::BoxCollider>();
    // A trigger holds nobody up. The box is what the rays in PaveBridges look for, and the tiles
    // laid there form the path.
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

// Takes its centre as Island does, at the top surface, but also needs a second platform component,
// a finish strip and three winners' places before it is switched on.
FinalPlatform& FinishIsland(engine::World& world, const glm::vec3& center, const glm::vec3& size) {
    engine::SceneObject& o = world.CreateObject("FinalPlatform");
    o.SetActive(false);
    o.layer = CourseLayers::kPlatform;
    o.transform().SetPosition(center - glm::vec3(0, size.y * 0.5f, 0));
    o.AddComponent<engine::MeshRenderer>();
    o.AddComponent<engine::BoxCollider>().size = size;
    // Platform too, so runners that step on it know where they are.
    o.AddComponent<Platform>();
    FinalPlatform& f = o.AddComponent<FinalPlatform>();
    engine::SceneObject& finish = world.CreateObject("Finish", &o.transform());
    finish.tag = "Finish";
    // A strip along the island's front edge, where the last bridge comes in.
    finish.transform().SetPosition(center + glm::vec3(0, 1, -size.z * 0.5f + 1.0f));
    auto& volume = finish.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    // As wide as the island and 2 deep. For the test level's finish, centred at z = 36 and 8 deep,
    // the strip's middle is at 33 and it covers z = 32 to 34.
    volume.size = glm::vec3(size.x, 2, 2);
    engine::SceneObject* places[3];
    // The places stand at x = -2, 0 and 2 from the centre. The winner gets the middle one, second
    // place the one at -2 and third the one at 2.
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

// The templates have to exist before Build, which puts their pointers into the pool's entries.
RaceWorld::RaceWorld(int poolSize) {
    templates = MakeTemplates(world);
    Build(poolSize);
}

// The same world with the caller's own templates. The function must fill in all five that the pool
// uses.
RaceWorld::RaceWorld(int poolSize, const std::function<Templates(engine::World&)>& make) {
    templates = make(world);
    Build(poolSize);
}

void RaceWorld::Build(int poolSize) {
    CourseLayers::Declare();
    settings = std::make_shared<Settings>();
    // Only the game manager's shared state: kept inactive so that its level cycle (which would
    // clear and load levels) stays out of these tests. The runners find it all the same.
    engine::SceneObject& managers = world.CreateObject("GameManager");
    managers.SetActive(false);
    gm = &managers.AddComponent<GameManager>();
    gm->settings = settings;

    engine::SceneObject& poolObject = world.CreateObject("PoolManager");
    // Kept off until the list of objects is complete, so the pool does not wake up to an empty
    // one.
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
    // The enemies are the one entry that may not grow: there are three. SetUpRunners stops when
    // the pool returns none.
    pool->objects = {entry(templates.hexagon, "hexagon", poolSize, true),
                     entry(templates.hexagonBridge, "hexagonBridge", poolSize, true),
                     entry(templates.hexagonObject, "hexagonObject", poolSize, true),
                     entry(templates.enemy, "enemy", 3, false),
                     entry(templates.splash, "splash", 4, true)};
    poolObject.SetActive(true);

    engine::SceneObject& gridObject = world.CreateObject("Grid");
    // The grid goes on before its manager, whose _grid pointer PaveBridges later follows without a
    // check.
    gridObject.AddComponent<engine::Grid>();
    grid = &gridObject.AddComponent<GridManager>();
}

RaceWorld::~RaceWorld() = default;

// Tries each grid cell in the rectangle and lays a bridge tile wherever a ray straight down meets
// a bridge. Returns the number of tiles laid, which leaves out cells where SpawnHexagon gave none.
int RaceWorld::PaveBridges(const glm::vec2& minXZ, const glm::vec2& maxXZ) {
    engine::Grid& g = *grid->_grid;
    const glm::ivec3 a = g.WorldToCell({minXZ.x, 0, minXZ.y});
    const glm::ivec3 b = g.WorldToCell({maxXZ.x, 0, maxXZ.y});
    int laid = 0;
    // The corners may come in either order. One more cell on each side takes in those that the
    // rectangle's edge cuts through.
    for (int y = std::min(a.y, b.y) - 1; y <= std::max(a.y, b.y) + 1; ++y) {
        for (int x = std::min(a.x, b.x) - 1; x <= std::max(a.x, b.x) + 1; ++x) {
            const glm::vec3 ref = g.CellToWorld({x, y, 0});
            engine::RaycastHit hit;
            // The ray starts 1 above the cell and reaches 2 below it. The mask lets only bridges
            // count, so water and islands at the same height are passed over.
            if (!engine::Physics::Raycast(ref + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 3.0f,
                                          engine::Layers::Bit(CourseLayers::kBridge)))
                continue;
            engine::SceneObject* tile = grid->SpawnHexagon(hit.point, true);
            if (!tile) continue;
            // The game manager's list is kept in step with the tiles, so level code that goes
            // through it sees these as well.
            gm->bridgeHexagons.push_back(tile);
            tile->GetComponent<engine::MeshRenderer>()->material().SetColor(
                "_Color", settings->hexBridgeDefaultColor);
            ++laid;
        }
    }
    // Done after the rays, and for every bridge in the world, not only those inside the rectangle.
    for (Bridge* bridge : world.FindObjectsOfType<Bridge>()) bridge->DisableRendering();
    return laid;
}

Spawner& MakeSpawner(engine::World& world, const glm::vec3& at, bool cumulative) {
    engine::SceneObject& so = world.CreateObject("Spawner");
    so.SetActive(false);
    so.tag = "spawner";
    so.transform().SetPosition(at);
    auto& volume = so.AddComponent<engine::BoxCollider>();
    volume.isTrigger = true;
    volume.size = glm::vec3(2, 2, 2);
    volume.center = glm::vec3(0, 1, 0);
    // The volume starts disabled, so a runner standing in it sets nothing off until it is enabled.
    volume.SetEnabled(false);
    engine::SceneObject& container = world.CreateObject("container", &so.transform());
    engine::SceneObject& effect = world.CreateObject("effect", &so.transform());
    auto& ps = effect.AddComponent<engine::ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 1.0f;
    ps.startLifetime = 0.5f;
    // The spawner's fields are filled while its object is still off, so they are there when it
    // wakes.
    Spawner& s = so.AddComponent<Spawner>();
    s._cumulative = cumulative;
    s.hexaContainer = &container;
    s.spawnParticle = &ps;
    so.SetActive(true);
    return s;
}

// Lays out a course along +z: the start island covers z = -4 to 4, the middle one 14 to 22 and the
// finish 32 to 40. The bridges run from 3 to 15.2 and from 20.8 to 33.2, so each end overlaps its
// island by at least 1.
TestLevel BuildTestLevel(RaceWorld& race) {
    engine::World& w = race.world;
    TestLevel l;
    Water(w);
    // Bridges stand off the grid's vertex lines (x = k * 0.433): a probe ray through a corner
    // shared by three tiles can miss them all.
    // Their ends lie more than the arrival radius (0.7) inside the islands, so an opponent is over
    // the next island when it arrives and picks its next bridge from there.
    l.first = &MakeBridge(w, {-1.53f, 0, 3.0f}, {-1.53f, 0, 15.2f});
    l.second = &MakeBridge(w, {1.93f, 0, 20.8f}, {1.93f, 0, 33.2f});
    l.start = &Island<StartPlatform>(w, {0, 0, 0}, {12, 1, 8});
    // Four points for at most three pooled opponents, so SetUpRunners can give each its own.
    for (float x : {-4.5f, -1.5f, 1.5f, 4.5f}) {
        engine::SceneObject& p = w.CreateObject("spawnPoint", &l.start->transform());
        p.transform().SetPosition({x, 0, -2});
        l.start->EnemiesSpawnPoints.push_back(&p);
    }
    engine::SceneObject& playerPoint = w.CreateObject("playerPoint", &l.start->transform());
    playerPoint.transform().SetPosition({0, 0, -3.2f});
    l.start->PlayerSpawnPoint = &playerPoint;
    l.middle = &Island<Platform>(w, {0, 0, 18}, {12, 1, 8});
    // On the opponents' way across the island, so that they pick up its piles on the run.
    l.spawner = &MakeSpawner(w, {0.2f, 0, 18});
    l.finish = &FinishIsland(w, {0, 0, 36}, {12, 1, 8});
    // The rectangle takes in both bridges, at x = -1.53 and 1.93, and has to be paved after they
    // are built.
    race.PaveBridges({-6, 0}, {6, 36});
    return l;
}

// Puts the player, if there is one, and then one opponent for each roster entry on the start
// island, all of them held still. Only the opponents are returned, and there can be fewer than the
// roster asks for.
std::vector<EnemyController*> RaceWorld::SetUpRunners(const TestLevel& level,
                                                      const std::vector<EnemyStats>& roster,
                                                      PlayerController* player) {
    gm->positionsArray.clear();
    gm->finalPlatform = level.finish;
    // A copy, because used points are erased from it; the level keeps its full set for the next
    // call.
    std::vector<engine::Ref<engine::SceneObject>> points = level.start->EnemiesSpawnPoints;
    std::vector<EnemyController*> out;
    if (player) {
        player->Init();
        player->AddHexagons(settings->StartingHexStackCardinality);
        player->SetControllable(false);
        player->transform().SetPosition(level.start->PlayerSpawnPoint->transform().position());
        gm->positionsArray.push_back(player);
    }
    for (const EnemyStats& stats : roster) {
        engine::SceneObject* o = pool->instantiate("enemy");
        if (!o || points.empty()) break;
        // The upper bound is used as exclusive: with four points left k is 0 to 3. Erasing the
        // chosen one keeps two opponents off the same spot.
        const int k = engine::Random::Range(0, static_cast<int>(points.size()));
        o->transform().SetPosition(points[static_cast<size_t>(k)]->transform().position());
        points.erase(points.begin() + k);
        auto* e = o->GetComponent<EnemyController>();
        e->SetStats(stats);
        if (engine::Material* m = e->_material()) m->SetColor("_Color", stats.color1);
        if (e->SpawnParticle) e->SpawnParticle->startColor = stats.color1;
        e->Init();
        e->AddHexagons(settings->StartingHexStackCardinality);
        e->SetControllable(false);
        // Set after SetStats and Init, so the shared speed from the settings replaces any that
        // those two gave.
        e->_speed = settings->EnemySpeed;
        gm->positionsArray.push_back(e);
        out.push_back(e);
    }
    return out;
}

// Sorts the runners by their distance to the finish island's position. Without a finish the order
// is left as it was.
void RaceWorld::Rank() {
    if (!gm->finalPlatform) return;
    const glm::vec3 target = gm->finalPlatform->transform().position();
    game::SortByDistance(gm->positionsArray, target, [](const engine::Ref<CharacterController>& r) {
        // A runner that no longer exists is put 1e9 away on each axis, so it cannot pass for the
        // one nearest the finish.
        return r ? r->transform().position() : glm::vec3(1e9f);
    });
}

// Undoes a fall, and does nothing for a runner that is not falling. The position is left alone, so
// the test must put the runner on firm ground itself.
void RaceWorld::StandUp(CharacterController& runner) {
    if (!runner._falling) return;
    runner._falling = false;
    if (engine::Collider* c = runner._collider.Get()) c->SetEnabled(true);
    runner._splashed = false;
    // The splash goes back to the pool and the reference is then cleared, so a second fall cannot
    // return the same object twice.
    if (engine::SceneObject* s = runner.splash.Get()) pool->destroy(*s);
    runner.splash = nullptr;
}

// Writes the status directly. The game manager's object is inactive, so no level cycle of its own
// starts or overrides it.
void RaceWorld::SetPlaying(bool playing) {
    gm->status = playing ? GameManager::Status::Playing : GameManager::Status::WaitingForTap;
}

}  // namespace racetest
