#pragma once
// Registers the singletons' components and the race configuration assets by name.
namespace game {
void RegisterConfigTypes();
}
