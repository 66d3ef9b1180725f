#pragma once
// Registers the level-management components by name.
namespace game {
void RegisterLevelManagementTypes();
}
