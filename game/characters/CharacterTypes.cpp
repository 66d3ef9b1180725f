/*
 * Registers six component types with the engine, each under a string equal to its class name.
 * Content refers to a component by that string, so changing one here leaves content that uses the
 * old name unmatched.
 */
#include "game/characters/CharacterTypes.h"

#include "engine/TypeInfo.h"
#include "game/characters/Crown.h"
#include "game/characters/EnemyController.h"
#include "game/characters/InputManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/StickToObject.h"
#include "game/characters/VelocityLimiter.h"

void RegisterCharacterTypes() {
    engine::RegisterComponent<InputManager>("InputManager");
    engine::RegisterComponent<PlayerController>("PlayerController");
    engine::RegisterComponent<EnemyController>("EnemyController");
    engine::RegisterComponent<Crown>("Crown");
    engine::RegisterComponent<VelocityLimiter>("VelocityLimiter");
    engine::RegisterComponent<StickToObject>("StickToObject");
}
