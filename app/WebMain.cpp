// hexway in a browser: the page's animation frames drive the app's frames. The content is the
// preloaded /content; the data folder /data is kept in IndexedDB (web/pre.js mounts it and reads
// it back before main), and every frame that wrote a preference or an event line is followed by
// a sync of the folder.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "engine/World.h"
#include "engine/content/Resources.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/BrowserHaptics.h"
#include "engine/text/FontFaces.h"
#include "engine/ui/Font.h"
#include "game/characters/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level_management/SaveManager.h"

// web/library_hexway.js
extern "C" {
void hexway_persist();
void hexway_first_frame();
}

namespace {

constexpr const char* kContentDir = "/content";
constexpr const char* kDataDir = "/data";
// The page has no fontconfig to find default faces with, and packages only the faces the
// content's fonts name: a label without a font of its own draws with this one's faces.
constexpr const char* kDefaultFont = "fonts/display";
// A tab that was hidden gets no animation frames; the first one back would otherwise be one
// frame as long as the time away. Seconds.
constexpr double kMaxFrameSeconds = 0.1;

// The size of each file in the data folder the game writes, to see when a frame wrote one.
struct DataStamp {
    long long prefsWrites = 0;
    long long analyticsBytes = -1;
    long long attributionBytes = -1;
    bool operator!=(const DataStamp& o) const {
        return prefsWrites != o.prefsWrites || analyticsBytes != o.analyticsBytes ||
               attributionBytes != o.attributionBytes;
    }
};

long long FileBytes(const char* path) {
    struct stat s {};
    return ::stat(path, &s) == 0 ? static_cast<long long>(s.st_size) : -1;
}

DataStamp StampNow() {
    return {engine::Platform::Prefs().WriteCount(), FileBytes("/data/analytics.jsonl"),
            FileBytes("/data/attribution.jsonl")};
}

struct WebRun {
    std::unique_ptr<app::App> app;
    double lastMs = 0.0;
    DataStamp stored;
    bool drewFirstFrame = false;
    // Frame figures since the race started (or the page loaded), for the page's test.
    long long frames = 0;
    double frameMsSum = 0.0;   // animation frame to animation frame
    double updateMsSum = 0.0;  // the app's frame: events, the world's step, the drawing
    // Each app frame's ms: software rendering stalls single frames for seconds (a shader's first
    // use), which the mean hides the typical frame behind.
    std::vector<float> updateMs;
};

WebRun* g_run = nullptr;

void OneFrame() {
    WebRun& run = *g_run;
    const double now = emscripten_get_now();
    const std::optional<double>& fixedDt = run.app->options().fixedDt;
    const double dt =
        fixedDt ? *fixedDt : std::clamp((now - run.lastMs) / 1000.0, 0.0, kMaxFrameSeconds);
    run.lastMs = now;
    run.app->Frame(static_cast<float>(dt));
    const double after = emscripten_get_now();
    ++run.frames;
    run.frameMsSum += dt * 1000.0;
    run.updateMsSum += after - now;
    run.updateMs.push_back(static_cast<float>(after - now));

    const DataStamp stamp = StampNow();
    if (stamp != run.stored) {
        run.stored = stamp;
        hexway_persist();
    }
    if (!run.drewFirstFrame && run.app->framesShown() > 0) {
        run.drewFirstFrame = true;
        hexway_first_frame();
    }
    if (!run.app->Running()) {
        emscripten_cancel_main_loop();
        run.app->Shutdown();
        hexway_persist();
    }
}

// A hidden tab gets no more animation frames, so the window's hidden event would wait for the
// player's return: the frame that hands the game its pause (OnApplicationPause(true), preferences
// stored, the data folder synced) runs at once. SDL's own listener has queued the event by then.
EM_BOOL OnVisibilityChange(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden && g_run && g_run->app && g_run->app->Running()) OneFrame();
    return EM_FALSE;
}

void UseDefaultFontFaces() {
    const auto font = engine::Resources::Load<engine::Font>(kDefaultFont);
    if (!font) return;  // the loader has said why
    // An absolute face path stays as it is; a relative one is under the content root.
    const auto face = [](const std::string& file) {
        return (engine::Resources::ContentRoot() / file).string();
    };
    std::vector<std::string> faces{face(font->file)};
    for (const std::string& f : font->fallbacks) faces.push_back(face(f));
    engine::FontFaces::SetDefaultFaces(std::move(faces));
}

double Median(std::vector<float> values) {
    if (values.empty()) return 0.0;
    auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

double Largest(const std::vector<float>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

std::string Num(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

}  // namespace

// Debug hooks for the page's test (window.hexway in web/index.html).
extern "C" {

// The game's state as one JSON object: GameManager's status, the level playing and the stored
// one, the player's runner position (metres).
EMSCRIPTEN_KEEPALIVE const char* hexway_debug_state() {
    static std::string text;
    engine::World* world = g_run && g_run->app ? g_run->app->world() : nullptr;
    int status = 0, level = -1;
    glm::vec3 player(0.0f);
    if (world) {
        if (auto* gm = world->FindObjectOfType<GameManager>())
            status = static_cast<int>(gm->status);
        if (auto* lm = world->FindObjectOfType<LevelManager>()) level = lm->Current();
        if (auto* pc = world->FindObjectOfType<PlayerController>())
            player = pc->transform().position();
    }
    const int stored =
        engine::Platform::Prefs().GetInt(Korvel::LevelManagement::SaveManager::kKey, -1);
    const bool running = g_run && g_run->app && g_run->app->Running();
    text = "{\"running\":" + std::string(running ? "true" : "false") +
           ",\"status\":" + Num(status) + ",\"level\":" + Num(level) +
           ",\"storedLevel\":" + Num(stored) + ",\"player\":[" + Num(player.x) + "," +
           Num(player.y) + "," + Num(player.z) + "]}";
    return text.c_str();
}

// Frame figures since the last reset: count, mean frame interval and mean app frame (ms).
EMSCRIPTEN_KEEPALIVE const char* hexway_debug_frames(int reset) {
    static std::string text;
    if (!g_run) return "{}";
    const double n = static_cast<double>(std::max<long long>(g_run->frames, 1));
    text = "{\"frames\":" + Num(static_cast<double>(g_run->frames)) +
           ",\"meanMs\":" + Num(g_run->frameMsSum / n) +
           ",\"meanUpdateMs\":" + Num(g_run->updateMsSum / n) +
           ",\"medianUpdateMs\":" + Num(Median(g_run->updateMs)) +
           ",\"maxUpdateMs\":" + Num(Largest(g_run->updateMs)) + "}";
    if (reset) {
        g_run->frames = 0;
        g_run->frameMsSum = g_run->updateMsSum = 0.0;
        g_run->updateMs.clear();
    }
    return text.c_str();
}

// Stores `level` as the level to play next, as finishing the level before it would; written at
// once, or (`now` 0) at the end of the next frame, as the game's own changes are.
EMSCRIPTEN_KEEPALIVE void hexway_debug_store_level(int level, int now) {
    engine::Platform::Prefs().SetInt(Korvel::LevelManagement::SaveManager::kKey, level);
    if (now) engine::Platform::Prefs().Flush();
}

}  // extern "C"

// The page passes its query as the command line (web/index.html: "?autoplay&seed=1" is
// "--autoplay --seed 1"); the content and data folders are the page's own.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "error: hexway: %s\n", error.c_str());
        return 2;
    }
    options.contentDir = kContentDir;
    options.dataDir = kDataDir;
    g_run = new WebRun();  // lives as long as the page
    g_run->app = std::make_unique<app::App>(options, std::filesystem::path("/hexway"));
    // Before the renderer's warm-up and the first frame lay out a label.
    g_run->app->OnContentRoot(UseDefaultFontFaces);
    if (!g_run->app->Init()) {
        const int status = g_run->app->Shutdown();
        std::fprintf(stderr, "error: hexway did not start\n");
        return status;
    }
    // A phone's browser vibrates where the desktop rumbles a pad.
    engine::Platform::SetHaptics(std::make_unique<engine::web::BrowserHaptics>());
    g_run->stored = StampNow();
    g_run->lastMs = emscripten_get_now();
    // 0: at the browser's animation frame rate (the display's, paused in hidden tabs).
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibilityChange);
    emscripten_set_main_loop(OneFrame, 0, false);
    return 0;
}
