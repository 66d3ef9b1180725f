#pragma once
// Registers the game core's components by name.
namespace game {
void RegisterCoreTypes();
}
