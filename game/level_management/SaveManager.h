#pragma once
// The one place where level progress is stored on the device: the index of the level to play
// next, under "level_progress".
#include "game/core/Singleton.h"

namespace Korvel::LevelManagement {

class SaveManager : public Singleton<SaveManager> {
public:
    static constexpr const char* kKey = "level_progress";
    // Larger stored values are treated as damage: no one plays a million levels, and the game adds
    // one to the value, which must not overflow.
    static constexpr int kMaxProgress = 1000000;

    void SaveLevelProgress(int levelIndex);
    // The stored index, or `defaultValue` when nothing is stored. A stored value that is negative
    // or beyond kMaxProgress is reported and `defaultValue` is returned instead, so that a damaged
    // store cannot leave the game stuck on a level that never loads.
    int LoadLevelProgress(int defaultValue);
};

}  // namespace Korvel::LevelManagement
