#pragma once
// Makes the engine's component types known by name to content and persistent calls.
namespace engine {

// Safe to call more than once.
void RegisterEngineTypes();

}  // namespace engine
