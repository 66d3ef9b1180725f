#include "game/core/Level.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/HexGrid.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/characters/EnemyController.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/core/CharacterDataBehaviour.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/core/Settings.h"
#include "game/core/Themes.h"
#include "game/world/Bridge.h"
#include "game/world/CourseLayers.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/Platform.h"
#include "game/world/PoolManager.h"

namespace {
const glm::quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

void SetColor(engine::Material* m, const engine::Color& c) {
    if (m) m->SetColor("_Color", c);
}
}  // namespace

std::vector<glm::ivec2> Level::CellsUnderBridges(engine::World& w, const engine::Grid& layout) {
    // A cell whose centre lies over a bridge is inside the bridge's bounds, so the cells spanned
    // by the bounds' corners, widened by one cell for the hexagons' staggered rows, hold every
    // cell a ray can find a bridge under. Ordered by x, then y: tiles are laid in that order.
    std::set<std::pair<int, int>> cells;
    for (Bridge* b : w.FindObjectsOfType<Bridge>()) {
        for (engine::Collider* col : b->GetComponentsInChildren<engine::Collider>()) {
            if (col->gameObject().layer != CourseLayers::kBridge) continue;
            const engine::Bounds bounds = col->bounds();
            const glm::ivec3 lo = layout.WorldToCell(bounds.min());
            const glm::ivec3 hi = layout.WorldToCell(bounds.max());
            for (int x = std::min(lo.x, hi.x) - 1; x <= std::max(lo.x, hi.x) + 1; ++x)
                for (int y = std::min(lo.y, hi.y) - 1; y <= std::max(lo.y, hi.y) + 1; ++y)
                    cells.emplace(x, y);
        }
    }
    std::vector<glm::ivec2> out;
    out.reserve(cells.size());
    for (const auto& [x, y] : cells) out.emplace_back(x, y);
    return out;
}

void Level::Init() {
    engine::World& w = world();
    GameManager& gm = *GameManager::Instance();

    // 1-2. The finish and the islands; the largest island distance from the finish.
    FinalPlatform* finish = w.FindObjectOfType<FinalPlatform>();
    if (!finish) {
        engine::Log::Error("Level \"" + name() + "\": no FinalPlatform; the level is not set up");
        return;
    }
    const glm::vec3 finishPos = finish->transform().position();
    std::vector<Platform*> platforms = w.FindObjectsOfType<Platform>();
    float largestSq = 0.0f;
    for (Platform* p : platforms) {
        const glm::vec3 d = p->transform().position() - finishPos;
        largestSq = std::max(largestSq, glm::dot(d, d));
    }
    const float largest = std::sqrt(largestSq);

    // 3-6. Theme colours.
    const Themes* themes = gm.themes.get();
    if (themes && !themes->themeArray.empty()) {
        const int n = static_cast<int>(themes->themeArray.size());
        int index = LevelManager::Instance()->Current() % n;
        if (index < 0) index += n;  // a negative level index still names a theme
        const Theme& theme = themes->themeArray[static_cast<size_t>(index)];
        for (Platform* p : platforms) {
            // Every island at the finish (largest distance 0) takes the finish colour rather
            // than dividing by zero.
            const float t =
                largest > 0.0f ? 1.0f - glm::length(p->transform().position() - finishPos) / largest
                               : 1.0f;
            SetColor(p->_material(), theme.colorGrad.Evaluate(t));
        }
        const engine::Color finishColor = theme.colorGrad.Evaluate(1.0f);
        SetColor(finish->_material(), finishColor);
        for (engine::MeshRenderer* r : finish->GetComponentsInChildren<engine::MeshRenderer>())
            r->material().SetColor("_Color", finishColor);
        if (engine::SceneObject* water = gm.Water.Get())
            if (auto* r = water->GetComponent<engine::MeshRenderer>())
                r->material().SetColor("_DeepWater", theme.waterTone);
        // The sea's light bounces onto everything: the ambient term takes a share of its tone.
        constexpr float kWaterShareOfAmbient = 0.3f;
        engine::RenderSettings::ambientLight =
            engine::Lerp(engine::Color(0.45f, 0.47f, 0.52f), theme.waterTone, kWaterShareOfAmbient);
    } else {
        engine::Log::Error("Level: the game manager has no themes; colours are left as authored");
    }

    // 7. The player's runner.
    const Settings* settings = gm.settings.get();
    const int startTiles = settings ? settings->StartingHexStackCardinality : 20;
    StartPlatform* start = w.FindObjectOfType<StartPlatform>();
    if (!start) {
        engine::Log::Error("Level \"" + name() + "\": no StartPlatform; the level is not set up");
        return;
    }
    if (PlayerController* player = PlayerController::Instance.Get()) {
        player->Init();
        player->AddHexagons(startTiles);
        InputManager::Instance()->SetInhibit(true);
        player->SetControllable(false);
        if (engine::SceneObject* spawn = start->PlayerSpawnPoint.Get())
            player->transform().SetPosition(spawn->transform().position());
        player->transform().SetRotation(kIdentity);
    }

    // 8-9. The opponents, one spawn point each.
    std::vector<engine::Ref<engine::SceneObject>> free = start->EnemiesSpawnPoints;
    const EnemiesRoster* roster = gm.enemiesRoster.get();
    PoolManager& pool = *PoolManager::Instance();
    if (roster) {
        for (const EnemyStats& entry : roster->enemies) {
            if (free.empty()) {
                engine::Log::Error("Level \"" + name() +
                                   "\": fewer opponent spawn points than roster entries");
                break;
            }
            engine::SceneObject* o = pool.instantiate("enemy");
            if (!o) break;  // the pool reported it
            const int k = engine::Random::Range(0, static_cast<int>(free.size()));
            if (engine::SceneObject* spawn = free[static_cast<size_t>(k)].Get())
                o->transform().SetPosition(spawn->transform().position());
            free.erase(free.begin() + k);
            o->transform().SetRotation(kIdentity);
            EnemyController* enemy = o->GetComponent<EnemyController>();
            if (!enemy) continue;
            EnemyStats stats;
            stats.color1 = entry.color1;
            stats.color2 = entry.color2;
            stats.Aggressiveness = entry.Aggressiveness;
            stats.Dumbness = entry.Dumbness;
            stats.Chaos = entry.Chaos;
            enemy->SetStats(stats);
            if (engine::ParticleSystem* p = enemy->SpawnParticle.Get())
                p->startColor = entry.color1;
            SetColor(enemy->_material(), entry.color1);
            if (auto* data = o->GetComponentInChildren<CharacterDataBehaviour>()) {
                data->SetNewRandomizedFlag();
                data->SetNewRandomizedName();
            }
            enemy->Init();
            enemy->AddHexagons(startTiles);
            enemy->SetControllable(false);
            enemy->_speed = settings ? settings->EnemySpeed : 1.0f;
        }
    }

    // 10. Everyone who races, for the ranking.
    gm.positionsArray.clear();
    for (CharacterController* c : w.FindObjectsOfType<CharacterController>())
        gm.positionsArray.emplace_back(c);

    // 11.
    finish->SetLightsOn(false);

    // 12. The bridge stencil: one tile per grid cell that has a bridge collider under it, looked
    // for only under the bridges, so a course of any length is paved.
    GridManager& grid = *GridManager::Instance();
    engine::Grid* layout = grid._grid.Get();
    const uint32_t bridgeMask = engine::Layers::Bit(CourseLayers::kBridge);
    if (layout) {
        // All rays first, then the tiles: placing a tile moves a collider, and the physics scene
        // would bring itself up to date before each following ray. Tiles are not on the "Bridge"
        // layer, so the hits are the same either way, and the list keeps the scan order.
        // Kept from level to level (main thread only) so that the scan does not allocate anew.
        static std::vector<glm::vec3> covered;
        covered.clear();
        engine::RaycastHit hit;
        for (const glm::ivec2& cell : CellsUnderBridges(w, *layout)) {
            const glm::vec3 c = layout->CellToWorld(glm::ivec3(cell.x, cell.y, 0));
            if (engine::Physics::Raycast(c + glm::vec3(0, 1, 0), glm::vec3(0, -1, 0), hit, 3.0f,
                                         bridgeMask))
                covered.push_back(c);
        }
        for (const glm::vec3& c : covered) {
            engine::SceneObject* tile = grid.SpawnHexagon(c, true);
            if (!tile) continue;
            gm.bridgeHexagons.emplace_back(tile);
            if (auto* r = tile->GetComponent<engine::MeshRenderer>())
                r->material().SetColor("_Color", settings ? settings->hexBridgeDefaultColor
                                                          : engine::Color(0, 0, 0, 0));
        }
    } else {
        engine::Log::Error("Level: the grid manager has no grid; bridges are not paved");
    }

    // 13-14.
    for (Bridge* b : w.FindObjectsOfType<Bridge>()) b->DisableRendering();
    gm.finalPlatform = finish;
}
