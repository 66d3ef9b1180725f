#pragma once
// Exact replays of a run. `--record FILE` writes what decides a run: the seed, the stored
// preferences it started from, the screen size, every frame time and every pointer event as the
// frame took it (the engine's Input sees the window's, the bot's and a script's events alike),
// then the result lines and where every runner stood at the end. `--replay FILE` plays the same
// frames with the same events on a fresh data directory and checks that the run ends the same way.
//
// The file is text, one item a line; numbers that must come back bit for bit are hex floats:
//     hexway-record 1
//     seed 3
//     scene main
//     pref level_progress 4
//     screen 0 1080 1920                (from frame 0 on: the size the scene is built for)
//     frame 0x1.1111p-6 x600           (600 frames of that time; one frame without "x")
//     down 12 0x1.0ep+9 0x1.68p+9        (frame, x, y: pixels from the bottom-left)
//     result 3075 level 5 (template 4): won, place 2, 13.9 s
//     end 4810
//     runner 0 Player 0x1.8p+1 0x0p+0 0x1.2cp+7
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine {
class World;
}

namespace app {

// Where every runner stands: in the order the world holds them.
struct RunnerPlace {
    std::string name;
    glm::vec3 position{0.0f};
};
std::vector<RunnerPlace> RunnerPlaces(engine::World& world);

class RunRecorder {
public:
    // Opens `file` for writing; false with `error` when it cannot be made.
    bool Open(const std::string& file, std::string& error);
    // Before the scene is built, with the screen size it is built for.
    void Start(uint32_t seed, const std::string& scene, const std::map<std::string, int>& prefs,
               int width, int height);
    // Before each frame: its time, and the screen size when it changed.
    void Frame(uint64_t frame, float dt, int width, int height);
    void Event(uint64_t frame, const engine::PointerEvent& event);
    void Result(uint64_t frame, const std::string& line);
    // At the end of the run; false when the file could not be written whole.
    bool Finish(uint64_t frames, const std::vector<RunnerPlace>& runners);
    ~RunRecorder();

private:
    void FlushFrames();

    FILE* f_ = nullptr;
    int width_ = 0, height_ = 0;
    float pendingDt_ = 0.0f;  // a run of equal frame times not written yet
    uint64_t pending_ = 0;
};

struct Recording {
    uint32_t seed = 0;
    std::string scene = "main";
    std::map<std::string, int> prefs;
    struct Screen {
        uint64_t frame;
        int width, height;
    };
    std::vector<Screen> screens;
    std::vector<float> frameTimes;  // frame k (1-based) lasts frameTimes[k - 1]
    struct Event {
        uint64_t frame;
        engine::PointerEvent event;
    };
    std::vector<Event> events;
    std::vector<std::string> results;
    uint64_t endFrames = 0;
    std::vector<RunnerPlace> runners;

    // False with `error` ("FILE: line 12: ...") when the file is not a recording.
    bool Read(const std::string& file, std::string& error);
};

// Compares a replayed run with its recording: empty when the same, else one line per difference.
std::vector<std::string> CompareReplay(const Recording& recorded,
                                       const std::vector<std::string>& results,
                                       const std::vector<RunnerPlace>& runners);

}  // namespace app
