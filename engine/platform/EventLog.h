#pragma once
// Appends one JSON object per line to a file (the analytics and attribution sinks). Each line is
// written and flushed at once, so a crash loses at most the line being written.
#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class EventLog {
public:
    explicit EventLog(std::filesystem::path file);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    // Appends `line` (one JSON object, no line feed); false after one error line per failure run.
    bool Append(const std::string& line);
    const std::filesystem::path& file() const { return file_; }

    // Seconds since 1970 with a fraction, for the "t" of each event.
    static double Now();

private:
    std::filesystem::path file_;
    FILE* out_ = nullptr;
    bool failing_ = false;
};

}  // namespace engine
