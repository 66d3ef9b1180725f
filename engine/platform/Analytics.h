#pragma once
// The game-analytics service: initialised once before the first frame, then told when a level
// starts, is completed or is failed ("Level_5"). The default sink writes JSON lines to
// <data dir>/analytics.jsonl; tests use MemoryAnalytics.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/EventLog.h"

namespace engine {

enum class ProgressionStatus { Start, Complete, Fail };
// "start", "complete", "fail".
const char* ToString(ProgressionStatus status);

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void Initialize() = 0;
    virtual void ProgressionEvent(ProgressionStatus status, const std::string& name) = 0;
    virtual bool IsInitialized() const = 0;
};

// Keeps every call, for tests.
class MemoryAnalytics : public Analytics {
public:
    struct Event {
        ProgressionStatus status;
        std::string name;
    };
    void Initialize() override { ++initializeCount; }
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override {
        events.push_back({status, name});
    }
    bool IsInitialized() const override { return initializeCount > 0; }

    int initializeCount = 0;
    std::vector<Event> events;
};

// One line per event:
//   {"t":1766491200.5,"session":"...","event":"initialize"}
//   {"t":1766491260.1,"session":"...","event":"progression","status":"complete","name":"Level_5"}
class JsonLinesAnalytics : public Analytics {
public:
    JsonLinesAnalytics(std::filesystem::path file, std::string session);
    void Initialize() override;
    void ProgressionEvent(ProgressionStatus status, const std::string& name) override;
    bool IsInitialized() const override { return initialized_; }

private:
    EventLog log_;
    std::string session_;
    bool initialized_ = false;
};

}  // namespace engine
