/*
 * Holds the process-wide services behind static accessors and swaps their implementations.
 * In-memory ones are in place from first use; UseDataDir checks a directory and then installs the
 * file-backed preferences, analytics and attribution, leaving haptics alone. A setter destroys the
 * service it replaces, so references taken from an accessor must not be kept across a swap.
 */
#include "engine/platform/Platform.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {
struct Services {
    std::unique_ptr<engine::Prefs> prefs = std::make_unique<engine::Prefs>();
    std::unique_ptr<engine::Analytics> analytics = std::make_unique<MemoryAnalytics>();
    std::unique_ptr<engine::Attribution> attribution = std::make_unique<MemoryAttribution>();
    std::unique_ptr<engine::Haptics> haptics = std::make_unique<NullHaptics>();
};
Services& S() {
    static Services s;
    return s;
}
}  // namespace

engine::Prefs& Platform::Prefs() {
    return *S().prefs;
}
engine::Analytics& Platform::Analytics() {
    return *S().analytics;
}
engine::Attribution& Platform::Attribution() {
    return *S().attribution;
}
engine::Haptics& Platform::Haptics() {
    return *S().haptics;
}

// The old preferences are flushed first so that pending changes are not lost with them. Null
// installs a fresh default, which keeps the accessors' dereference valid.
void Platform::SetPrefs(std::unique_ptr<engine::Prefs> prefs) {
    if (S().prefs) S().prefs->Flush();
    S().prefs = prefs ? std::move(prefs) : std::make_unique<engine::Prefs>();
}
void Platform::SetAnalytics(std::unique_ptr<engine::Analytics> analytics) {
    S().analytics = analytics ? std::move(analytics) : std::make_unique<MemoryAnalytics>();
}
void Platform::SetAttribution(std::unique_ptr<engine::Attribution> attribution) {
    S().attribution = attribution ? std::move(attribution) : std::make_unique<MemoryAttribution>();
}
void Platform::SetHaptics(std::unique_ptr<engine::Haptics> haptics) {
    S().haptics = haptics ? std::move(haptics) : std::make_unique<NullHaptics>();
}

fs::path Platform::DefaultDataDir(const std::string& appName) {
    // An empty or relative XDG_DATA_HOME counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / appName;
    return fs::path(appName + "-data");
}

bool Platform::UseDataDir(const fs::path& dir) {
    std::error_code ec;
    std::string problem;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) {
        // Checks run from the most specific to the most general, and no service is touched until
        // all have passed.
        problem = "is a file, not a directory";
    } else if (fs::create_directories(dir, ec); ec || !fs::is_directory(dir)) {
        // The reason of the failed make (a permission, a file in the way) is the useful one.
        problem = "cannot be made (" + (ec ? ec.message() : std::string("unknown reason")) + ")";
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        // Creating files needs both write and search permission on the directory.
        problem = std::string("cannot be written (") + std::strerror(errno) + ")";
    }
    if (!problem.empty()) {
        Log::Error(dir.string() + ": data directory " + problem +
                   "; preferences and events stay in memory");
        return false;
    }
    SetPrefs(std::make_unique<engine::Prefs>(dir / "prefs.json"));
    SetAnalytics(std::make_unique<JsonLinesAnalytics>(dir / "analytics.jsonl", SessionId()));
    SetAttribution(std::make_unique<JsonLinesAttribution>(dir / "attribution.jsonl", SessionId()));
    return true;
}

const std::string& Platform::SessionId() {
    // Built once, at the first call, so both sinks write the same id. Each of the 16 digits takes
    // the low four bits of a new draw: 10 gives 'a'.
    static const std::string id = [] {
        std::random_device rd;
        std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
        const char* hex = "0123456789abcdef";
        std::string s;
        for (int i = 0; i < 16; ++i) s += hex[gen() & 15];
        return s;
    }();
    return id;
}

void Platform::EndFrame() {
    S().prefs->Flush();
}

void Platform::Flush() {
    S().prefs->Flush();
}

// Replaces the preferences directly, without the flush that SetPrefs does first.
void Platform::Reset() {
    S().prefs = std::make_unique<engine::Prefs>();
    S().analytics = std::make_unique<MemoryAnalytics>();
    S().attribution = std::make_unique<MemoryAttribution>();
    S().haptics = std::make_unique<NullHaptics>();
}

}  // namespace engine
