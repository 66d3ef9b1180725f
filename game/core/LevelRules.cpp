/*
 * Validates level templates by treating a course as an undirected graph: the nodes are island
 * bounds and the finish trigger, the links are bridges. CheckShippedLevels loads the level set,
 * the roster and the templates, and passes each loaded template to CheckLevelRules, which returns
 * its findings as text. Findings are gathered instead of ending the check at the first, except
 * where later steps would have nothing to work on. The node list must be complete before bridges
 * are matched, because links are indices into it.
 */
#include "game/core/LevelRules.h"

#include <deque>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/physics/Collider.h"
#include "game/core/EnemiesRoster.h"
#include "game/core/Level.h"
#include "game/level_management/PrefabLevelManager.h"
#include "game/world/Bridge.h"
#include "game/world/CourseLayers.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/FinalPlatform.h"
#include "game/world/Platform.h"

namespace game {

namespace {

// Bridge ends stand a hair below an island's top face; allow for it.
constexpr float kSlack = 0.05f;

// The box grows by kSlack on every side and its faces count as inside: over a top face at y =
// 1.00, a point at 1.04 passes and one at 1.06 does not.
bool Inside(const engine::Bounds& b, const glm::vec3& p) {
    const glm::vec3 lo = b.min() - glm::vec3(kSlack), hi = b.max() + glm::vec3(kSlack);
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

}  // namespace

std::vector<std::string> CheckLevelRules(const engine::SceneObject& root, const std::string& file,
                                         int rosterSize) {
    std::vector<std::string> errors;
    auto error = [&](const std::string& text) { errors.push_back(file + ": " + text); };

    const auto levels = root.GetComponentsInChildren<Level>(true);
    const auto starts = root.GetComponentsInChildren<StartPlatform>(true);
    const auto finishes = root.GetComponentsInChildren<FinalPlatform>(true);
    if (levels.size() != 1) error("expected one Level, found " + std::to_string(levels.size()));
    if (starts.size() != 1)
        error("expected one StartPlatform, found " + std::to_string(starts.size()));
    if (finishes.size() != 1)
        error("expected one FinalPlatform, found " + std::to_string(finishes.size()));
    // The steps below read starts[0] and finishes[0], so they need exactly one of each. A wrong
    // Level count alone does not stop the check, as nothing further down uses that list.
    if (starts.size() != 1 || finishes.size() != 1) return errors;

    const StartPlatform& start = *starts[0];
    int spawnPoints = 0;
    // Only references that are set count: four entries with one empty give 3, too few for a roster
    // of 4.
    for (const auto& p : start.EnemiesSpawnPoints) spawnPoints += p ? 1 : 0;
    if (spawnPoints < rosterSize)
        error("the start has " + std::to_string(spawnPoints) + " opponent spawn points for " +
              std::to_string(rosterSize) + " opponents");
    if (!start.PlayerSpawnPoint) error("the start has no PlayerSpawnPoint");

    // Graph nodes: the islands, then the finish volume.
    std::vector<engine::Bounds> nodes;
    std::vector<std::string> nodeNames;
    size_t startNode = 0;
    for (const Platform* p : root.GetComponentsInChildren<Platform>(true)) {
        const engine::Collider* c = p->GetComponent<engine::Collider>();
        if (!c) {
            error("island \"" + p->name() + "\" has no collider");
            continue;
        }
        // Taken before the push, so the size is the index this island is about to get.
        if (p == &start) startNode = nodes.size();
        nodes.push_back(c->bounds());
        nodeNames.push_back(p->name());
    }
    // This index becomes valid only when the loop below appends the volume; without one the
    // function returns before using it.
    const size_t finishNode = nodes.size();
    bool haveFinishVolume = false;
    for (const engine::Collider* c : finishes[0]->GetComponentsInChildren<engine::Collider>(true)) {
        if (c->isTrigger && c->CompareTag("Finish")) {
            nodes.push_back(c->bounds());
            nodeNames.push_back("the finish");
            haveFinishVolume = true;
            // One matching trigger is enough; stopping here keeps the finish a single node, the
            // last in the list.
            break;
        }
    }
    if (!haveFinishVolume) {
        error("the finish has no trigger volume tagged \"Finish\"");
        return errors;
    }

    // The first match wins, so where bounds overlap an island comes before the finish volume. The
    // test includes height: a point far above an island is not on it.
    auto nodeOf = [&](const glm::vec3& p) -> int {
        for (size_t i = 0; i < nodes.size(); ++i)
            if (Inside(nodes[i], p)) return static_cast<int>(i);
        return -1;
    };

    std::vector<std::vector<int>> links(nodes.size());
    for (const Bridge* b : root.GetComponentsInChildren<Bridge>(true)) {
        const auto* shape = b->GetComponent<EditorBridgeBehaviour>();
        if (!shape || !shape->StartHandle || !shape->EndHandle) {
            error("bridge \"" + b->name() + "\" has no start and end handles");
            continue;
        }
        // The level set-up paves a bridge by the cells under its colliders on "Bridge": a bridge
        // without one would stay bare water.
        bool paved = false;
        for (const engine::Collider* c : b->GetComponentsInChildren<engine::Collider>(true))
            paved = paved || c->gameObject().layer == CourseLayers::kBridge;
        // An unpavable bridge is reported but still linked below, so this mistake does not also
        // show up as an unreachable finish.
        if (!paved)
            error("bridge \"" + b->name() + "\" has no collider on layer \"Bridge\" to pave");
        // Bridges are lowered to -0.01 when the level is made; check where they will stand.
        glm::vec3 ends[2] = {shape->StartHandle->transform().position(),
                             shape->EndHandle->transform().position()};
        int at[2];
        for (int e = 0; e < 2; ++e) {
            at[e] = nodeOf(ends[e]);
            if (at[e] < 0)
                error("bridge \"" + b->name() + "\": its " + (e == 0 ? "start" : "end") +
                      " is on no island and not in the finish volume");
        }
        // Links go both ways, so the authored direction of a bridge does not matter. A bridge with
        // both ends on one node joins nothing and is left out.
        if (at[0] >= 0 && at[1] >= 0 && at[0] != at[1]) {
            links[static_cast<size_t>(at[0])].push_back(at[1]);
            links[static_cast<size_t>(at[1])].push_back(at[0]);
        }
    }

    // Breadth-first search from the start. Nodes are marked when queued, not when taken out, so
    // each enters the queue at most once and rings of bridges still end. With links 0-1 and 1-2,
    // the queue hands out 0, 1, 2.
    std::vector<bool> seen(nodes.size(), false);
    std::deque<size_t> queue{startNode};
    seen[startNode] = true;
    while (!queue.empty()) {
        size_t n = queue.front();
        queue.pop_front();
        for (int m : links[n])
            if (!seen[static_cast<size_t>(m)]) {
                seen[static_cast<size_t>(m)] = true;
                queue.push_back(static_cast<size_t>(m));
            }
    }
    if (!seen[finishNode]) error("the finish cannot be reached from the start over bridges");
    return errors;
}

int CheckShippedLevels() {
    int problems = 0;
    auto report = [&](const std::string& line) {
        engine::Log::Error(line);
        ++problems;
    };
    auto loader =
        engine::Resources::Load<Korvel::LevelManagement::PrefabLevelManager>("config/level_loader");
    if (!loader) return problems + 1;  // the loader reported it
    if (!loader->levelSet || loader->levelSet->levelPrefabs.empty()) {
        report("content/config/level_loader.json: no levels to play");
        return problems;
    }
    auto roster = engine::Resources::Load<EnemiesRoster>("config/enemies_roster");
    // Without a roster the size is 0, and the spawn point rule then cannot fail.
    const int rosterSize = roster ? static_cast<int>(roster->enemies.size()) : 0;
    // The templates of the whole loop are loaded into this one world, so the rules must search
    // under the root they are given and not through the world.
    engine::World world;  // inert templates only
    for (const std::string& path : loader->levelSet->levelPrefabs) {
        if (path.empty()) continue;  // the loader steps over an empty entry
        engine::SceneObject* level = engine::Resources::LoadTemplate(world, path);
        if (!level) {
            // Counted directly instead of through report, which would log a second line for the
            // same failure.
            ++problems;  // reported by the loader
            continue;
        }
        for (const std::string& line :
             CheckLevelRules(*level, "content/" + path + ".json", rosterSize))
            report(line);
    }
    return problems;
}

}  // namespace game
