// hexway: command line entry point.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/Log.h"
#include "engine/World.h"
#include "game/GameTypes.h"

int main(int argc, char** argv) {
    int frames = 60;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--headless") {
            headless = true;
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::atoi(argv[++i]);
        } else {
            std::fprintf(
                stderr,
                "hexway: unknown argument \"%s\"\nusage: hexway [--headless] [--frames N]\n",
                a.c_str());
            return 2;
        }
    }
    (void)headless;
    game::RegisterGameTypes();
    engine::World world;
    world.StepFrames(frames, 1.0f / 60.0f);
    engine::Log::Info("ran " + std::to_string(frames) + " frames");
    return 0;
}
