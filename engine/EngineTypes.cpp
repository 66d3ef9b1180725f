#include "engine/EngineTypes.h"

#include "engine/HexGrid.h"
#include "engine/TypeInfo.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/HexPrismCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Rigidbody2D.h"

namespace engine {

namespace {
void RegisterPhysicsTypes() {
    RegisterComponent<BoxCollider>("BoxCollider");
    RegisterComponent<SphereCollider>("SphereCollider");
    RegisterComponent<CapsuleCollider>("CapsuleCollider");
    RegisterComponent<HexPrismCollider>("HexPrismCollider");
    RegisterComponent<Rigidbody>("Rigidbody");
    RegisterComponent<BoxCollider2D>("BoxCollider2D");
    RegisterComponent<CircleCollider2D>("CircleCollider2D");
    RegisterComponent<Rigidbody2D>("Rigidbody2D");
    RegisterComponent<Grid>("Grid");
}
}  // namespace

void RegisterEngineTypes() {
    RegisterPhysicsTypes();
}

}  // namespace engine
