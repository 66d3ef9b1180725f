#pragma once
// How the world and the runners reach the race state without making a game manager as a side
// effect: pool copies are made (and their enable handlers run) before any level, and sometimes
// before the game manager itself exists.
#include "game/core/GameManager.h"
#include "game/core/Settings.h"

// The scene's game manager, or nullptr when there is none; never makes one.
GameManager* RaceManager();
// The game manager's Settings, or a fresh Settings asset's values when there is none.
const Settings& RaceSettings();
// The race is on (the game manager's status is Playing).
bool RacePlaying();
// The race has been won or lost and the result is being shown (status EndLevel).
bool RaceDecided();
