#pragma once
// Registers the engine's own component types by name, for content and persistent calls.
namespace engine {

void RegisterEngineTypes();

}  // namespace engine
