#pragma once
// For code of this folder that makes GL contexts.
namespace engine::sdl {

// Sanitizer builds keep the GL drivers loaded so far loaded to the end of the process: Mesa's
// drivers (and the D-Bus library SDL talks to the desktop through) keep allocations to the end
// that the leak checker cannot tell from ours once the driver is unloaded (its frames then have
// no module name to suppress by). Does nothing in other builds. Call it with a context current.
void KeepGlDriversLoaded();

}  // namespace engine::sdl
