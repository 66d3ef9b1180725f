#include "game/core/GameManager.h"
