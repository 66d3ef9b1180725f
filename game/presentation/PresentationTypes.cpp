/*
 * Ties the presentation components to the names under which content refers to them. It is a single
 * list of registrations, one row per class, and holds no state of its own.
 */
#include "game/presentation/PresentationTypes.h"

#include "engine/TypeInfo.h"
#include "game/presentation/Analytics.h"
#include "game/presentation/BillboardBehaviour.h"
#include "game/presentation/BoxColliderGizmo.h"
#include "game/presentation/CameraAutoFOV.h"
#include "game/presentation/CameraDepthBehaviour.h"
#include "game/presentation/DebugView.h"
#include "game/presentation/FlockBoid.h"
#include "game/presentation/FlockManager.h"
#include "game/presentation/LifecycleCallbacks.h"
#include "game/presentation/RotationBehaviour.h"
#include "game/presentation/SimpleGizmo.h"
#include "game/presentation/SpotlightBehaviour.h"
#include "game/presentation/ToggleHideUI.h"
#include "game/presentation/UIDebugCanvas.h"
#include "game/presentation/UIScreenFromWorldTarget.h"

// A new component needs its header included above and a row here. The string is what content uses,
// so renaming a class can leave it alone, while changing the string breaks content that still has
// the old name.
void RegisterPresentationTypes() {
    engine::RegisterComponent<BillboardBehaviour>("BillboardBehaviour");
    engine::RegisterComponent<CameraAutoFOV>("CameraAutoFOV");
    engine::RegisterComponent<CameraDepthBehaviour>("CameraDepthBehaviour");
    engine::RegisterComponent<UIScreenFromWorldTarget>("UIScreenFromWorldTarget");
    engine::RegisterComponent<RotationBehaviour>("RotationBehaviour");
    engine::RegisterComponent<SpotlightBehaviour>("SpotlightBehaviour");
    // The manager and its sprite are registered separately because SpawnBoids does not add a
    // FlockBoid itself; it expects the component to come with the sprite template.
    engine::RegisterComponent<FlockManager>("FlockManager");
    engine::RegisterComponent<FlockBoid>("FlockBoid");
    engine::RegisterComponent<Analytics>("Analytics");
    engine::RegisterComponent<UIDebugCanvas>("UIDebugCanvas");
    engine::RegisterComponent<ToggleHideUI>("ToggleHideUI");
    engine::RegisterComponent<LifecycleCallbacks>("LifecycleCallbacks");
    engine::RegisterComponent<BoxColliderGizmo>("BoxColliderGizmo");
    engine::RegisterComponent<SimpleGizmo>("SimpleGizmo");
    engine::RegisterComponent<DebugView>("DebugView");
}
