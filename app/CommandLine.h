#pragma once
// The options of `hexway [options]` and their parsing. Parsing never exits the process: it
// returns the error line for the caller to print with the usage (exit status 2).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"

namespace app {

// Most level results one run can be asked for.
constexpr long long kMaxLevels = 1LL << 30;
// Frame times (s) of --fixed-dt: below 0.1 ms a frame adds too little to the game clock for the
// run to end in any reasonable time (and below about 1e-45 it adds nothing at all).
constexpr double kMinFixedDt = 1e-4;
constexpr double kMaxFixedDt = 1.0;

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
    bool autoplay = false;             // a bot plays the player through the real input path
    std::optional<long long> levels;   // stop after this many level results
    std::optional<double> levelLimit;  // s of game time the bot gives a level before it times out
    // The bot opens the pause menu this many seconds into each race (a picture of the menu).
    std::optional<double> autoplayPause;
    std::string map;     // top-down PNG of the level, written at the end
    std::string record;  // the run's seed, frame times and pointer events go here
    std::string replay;  // a recorded run played back instead of live input
    int width = 540;     // window size (--size WxH), portrait by default
    int height = 960;
    std::string screenshot;  // PNG of the last frame, written at the end
    bool debug = false;      // the developers' overlay (F3 in a window)
    bool gizmos = false;     // collider outlines, grid cells and authoring markers
    bool help = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// Fills `out` from the arguments (without the program name); false with `error` naming the
// argument ("--frames: \"ten\" is not a whole number of frames").
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

const char* Usage();

}  // namespace app
