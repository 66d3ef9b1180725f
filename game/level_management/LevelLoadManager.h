#pragma once
// Base of the level loaders: turns "play level n" into a loaded level and announces it.
#include "engine/Event.h"
#include "game/core/SingletonAsset.h"

namespace Korvel::LevelManagement {

class LevelLoadManager : public SingletonAsset<LevelLoadManager> {
public:
    using LevelLoadAction = engine::Event<>;

    // Shared by every loader: raised once a requested level is loaded, and just before a load
    // replaces the current level.
    static LevelLoadAction OnLevelLoaded;
    static LevelLoadAction OnPreLevelLoad;
    // Raised instead of OnLevelLoaded when a requested level cannot be loaded (no levels, an
    // empty entry, a template that is missing or does not build); the error is already logged.
    // The argument is the level set's index of the template, or -1 when there is none.
    static engine::Event<int> OnLevelLoadFailed;

    // The index of the last request, not wrapped: it may exceed the number of levels, or be
    // negative when a caller asked for a negative index.
    int CurrentLevelIndex() const { return currLevelIndex; }

    virtual void LoadFirstLevel() { RequestLoadLevel(0); }
    // The level after the last request, wrapping round the level set; "No prefab levels" (and no
    // change) when the set is empty, since wrapping by zero levels has no answer.
    virtual void LoadNextLevel();
    // Number of levels in the loader's level set (0 without one).
    virtual int LevelCount() const = 0;
    virtual void RequestLoadLevel(int index) = 0;
    virtual void ReloadLevel() { RequestLoadLevel(currLevelIndex); }

    int currLevelIndex = 0;

protected:
    virtual void UnloadCurrentLevel() = 0;
};

}  // namespace Korvel::LevelManagement
