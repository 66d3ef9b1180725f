#pragma once
// The device services the game reaches: preferences, analytics, attribution, haptics. Until
// UseDataDir is called they are in memory (tests can also put in their own with the setters).
#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/Analytics.h"
#include "engine/platform/Attribution.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"

namespace engine {

class Platform {
public:
    static engine::Prefs& Prefs();
    static engine::Analytics& Analytics();
    static engine::Attribution& Attribution();
    static engine::Haptics& Haptics();
    static void SetPrefs(std::unique_ptr<engine::Prefs> prefs);
    static void SetAnalytics(std::unique_ptr<engine::Analytics> analytics);
    static void SetAttribution(std::unique_ptr<engine::Attribution> attribution);
    static void SetHaptics(std::unique_ptr<engine::Haptics> haptics);

    // Where an app called `appName` keeps its files: $XDG_DATA_HOME/appName, else
    // ~/.local/share/appName, else ./appName-data.
    static std::filesystem::path DefaultDataDir(const std::string& appName);
    // Preferences at <dir>/prefs.json, events at <dir>/analytics.jsonl and
    // <dir>/attribution.jsonl. False (with an error line) when the directory cannot be made; the
    // services then stay in memory.
    static bool UseDataDir(const std::filesystem::path& dir);
    // Random per run; tags every analytics and attribution line.
    static const std::string& SessionId();

    // Once per frame, after the frame: preferences changed this frame reach the disk.
    static void EndFrame();
    // The app goes to the background or quits: everything pending is written.
    static void Flush();
    // Back to fresh in-memory services (tests).
    static void Reset();
};

}  // namespace engine
