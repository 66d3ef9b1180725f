#pragma once
// The attribution service: custom events with a name and a map of strings
// ("af_level_achieved" with {"af_level": "5"}). The default sink writes JSON lines to
// <data dir>/attribution.jsonl; tests use MemoryAttribution.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/EventLog.h"

namespace engine {

class Attribution {
public:
    virtual ~Attribution() = default;
    virtual void TrackEvent(const std::string& name,
                            const std::map<std::string, std::string>& values) = 0;
};

class MemoryAttribution : public Attribution {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };
    void TrackEvent(const std::string& name,
                    const std::map<std::string, std::string>& values) override {
        events.push_back({name, values});
    }
    std::vector<Event> events;
};

// {"t":1766491260.1,"session":"...","event":"af_level_achieved","values":{"af_level":"5"}}
class JsonLinesAttribution : public Attribution {
public:
    JsonLinesAttribution(std::filesystem::path file, std::string session);
    void TrackEvent(const std::string& name,
                    const std::map<std::string, std::string>& values) override;

private:
    EventLog log_;
    std::string session_;
};

}  // namespace engine
