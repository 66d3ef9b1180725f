#pragma once
// The options of `hexway [options]` and their parsing. Parsing never exits the process: it
// returns the error line for the caller to print with the usage (exit status 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace app {

struct Options {
    bool headless = false;
    std::optional<long long> frames;  // stop after this many frames
    std::optional<double> seconds;    // stop after this much game time
    std::optional<uint32_t> seed;     // seed of the game's random numbers
    std::optional<double> fixedDt;    // every frame lasts this long (s), unpaced
    std::string dataDir;              // empty: the default data directory
    std::string contentDir;           // empty: the bundled content
    std::string scene = "main";
    bool checkContent = false;
    bool autoplay = false;            // a bot plays the player through the real input path
    std::optional<long long> levels;  // stop after this many level results
    std::string map;                  // top-down PNG of the level, written at the end
    int width = 540;                  // window size (--size WxH), portrait by default
    int height = 960;
    std::string screenshot;  // PNG of the last frame, written at the end
    bool help = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// Fills `out` from the arguments (without the program name); false with `error` naming the
// argument ("--frames: \"ten\" is not a whole number of frames").
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

const char* Usage();

}  // namespace app
