#pragma once
// Set-up shared by the benchmarks that measure the shipped game: its types registered, fresh
// in-memory services and the bundled content; and the main scene loaded into a world.
#include <benchmark/benchmark.h>

#include "engine/EngineTypes.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "game/GameTypes.h"

namespace bench {

inline void UseShippedContent() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    engine::Platform::Reset();
    engine::Resources::Clear();
    engine::Resources::SetContentRoot(HEXWAY_BENCH_CONTENT);
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
}

// The shipped main scene in `world`; false (and the benchmark skipped) when it does not load.
inline bool LoadMainScene(engine::World& world, benchmark::State& state) {
    UseShippedContent();
    engine::InstallSceneBuilder(world);
    if (engine::LoadScene(world, "main")) return true;
    state.SkipWithError("main scene did not load");
    return false;
}

}  // namespace bench
