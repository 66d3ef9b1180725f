/*
 * Cuts the time since the start into named phases without gaps, as each Mark measures from the one
 * before.
 */
#include "app/StartupClock.h"

#include <cmath>

namespace app {

void StartupClock::Mark(std::string name) {
    // Read once, so that one phase ends at the very instant the next begins.
    const Clock::time_point now = Clock::now();
    phases_.emplace_back(std::move(name),
                         std::chrono::duration<double, std::milli>(now - last_).count());
    last_ = now;
}

double StartupClock::TotalMs() const {
    return std::chrono::duration<double, std::milli>(last_ - start_).count();
}

double StartupClock::ElapsedMs() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - start_).count();
}

std::string StartupClock::Line() const {
    std::string line;
    for (const auto& [name, ms] : phases_) {
        if (!line.empty()) line += ", ";
        // Rounded to whole milliseconds: 119.6 shows as 120.
        line += name + " " + std::to_string(std::lround(ms)) + " ms";
    }
    return line;
}

}  // namespace app
