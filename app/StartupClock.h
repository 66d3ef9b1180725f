#pragma once
// How the cold start spends its time: the run marks the end of each phase (window, scene, the
// first frame's parts) and the debug log gets one line with every phase's milliseconds, so that
// a slow start says where it went.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace app {

class StartupClock {
public:
    using Clock = std::chrono::steady_clock;
    explicit StartupClock(Clock::time_point start = Clock::now()) : start_(start), last_(start) {}

    // The phase `name` ends now; it lasted since the previous mark (or the start).
    void Mark(std::string name);
    // Milliseconds from the start to the last mark.
    double TotalMs() const;
    // Milliseconds from the start to now.
    double ElapsedMs() const;
    // "window 120 ms, scene 30 ms, ..." in the order marked.
    std::string Line() const;
    const std::vector<std::pair<std::string, double>>& phases() const { return phases_; }

private:
    Clock::time_point start_, last_;
    std::vector<std::pair<std::string, double>> phases_;  // name, milliseconds
};

}  // namespace app
