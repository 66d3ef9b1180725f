/*
 * Registers the course's component types with the engine under their class names, after declaring
 * the layers. The registration is a template over the type, so a component needs its header
 * included above as well as its line in the function.
 */
#include "game/world/WorldTypes.h"

#include "engine/TypeInfo.h"
#include "game/world/Bridge.h"
#include "game/world/BridgeAdjustement.h"
#include "game/world/CourseLayers.h"
#include "game/world/EditorBridgeBehaviour.h"
#include "game/world/FinalPlatform.h"
#include "game/world/GridManager.h"
#include "game/world/HexStackParticleEventhandler.h"
#include "game/world/Hexagon.h"
#include "game/world/HexagonBridge.h"
#include "game/world/HexagonObject.h"
#include "game/world/HexagonRendererActivator.h"
#include "game/world/Platform.h"
#include "game/world/PodiumBehaviour.h"
#include "game/world/PoolManager.h"
#include "game/world/PoolObjectTag.h"
#include "game/world/SimpleGizmoBehaviour.h"
#include "game/world/Spawner.h"

void RegisterWorldTypes() {
    CourseLayers::Declare();
    // PoolObject has no entry of its own: it is a plain struct held in this component's list, not
    // a component.
    engine::RegisterComponent<PoolManager>("PoolManager");
    engine::RegisterComponent<PoolObjectTag>("PoolObjectTag");
    engine::RegisterComponent<GridManager>("GridManager");
    engine::RegisterComponent<Hexagon>("Hexagon");
    engine::RegisterComponent<HexagonObject>("HexagonObject");
    engine::RegisterComponent<HexagonRendererActivator>("HexagonRendererActivator");
    // The base class HexagonBase gets no entry here; only the concrete tile does.
    engine::RegisterComponent<HexagonBridge>("HexagonBridge");
    engine::RegisterComponent<Spawner>("Spawner");
    engine::RegisterComponent<HexStackParticleEventhandler>("HexStackParticleEventhandler");
    engine::RegisterComponent<Bridge>("Bridge");
    engine::RegisterComponent<EditorBridgeBehaviour>("EditorBridgeBehaviour");
    engine::RegisterComponent<BridgeAdjustement>("BridgeAdjustement");
    engine::RegisterComponent<SimpleGizmoBehaviour>("SimpleGizmoBehaviour");
    engine::RegisterComponent<Platform>("Platform");
    // Registered besides its base Platform because it adds reflected fields, the spawn points,
    // which a plain island lacks.
    engine::RegisterComponent<StartPlatform>("StartPlatform");
    engine::RegisterComponent<FinalPlatform>("FinalPlatform");
    engine::RegisterComponent<PodiumBehaviour>("PodiumBehaviour");
}
