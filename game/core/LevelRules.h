#pragma once
// The rules every level template must keep, checked by --check-content: one Level, one start and
// one finish; enough opponent spawn points for the roster; every bridge end on an island or inside
// the finish volume; and the finish reachable from the start over bridges alone.
#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

namespace game {

// One line per broken rule, each naming `file`; empty when the level keeps every rule.
std::vector<std::string> CheckLevelRules(const engine::SceneObject& levelRoot,
                                         const std::string& file, int rosterSize);

// Checks every level of the level set named by the race's loader ("config/level_loader") against
// the rules, with the roster of "config/enemies_roster", under the current content root. Each
// broken rule is one error line; returns how many there were.
int CheckShippedLevels();

}  // namespace game
