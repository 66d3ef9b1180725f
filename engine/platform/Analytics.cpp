#include "engine/platform/Analytics.h"

#include <nlohmann/json.hpp>

namespace engine {

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    return "unknown";
}

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::string session)
    : log_(std::move(file)), session_(std::move(session)) {}

void JsonLinesAnalytics::Initialize() {
    if (initialized_) return;  // the service is started once per run
    initialized_ = true;
    nlohmann::ordered_json line;
    line["t"] = EventLog::Now();
    line["session"] = session_;
    line["event"] = "initialize";
    log_.Append(line.dump());
}

void JsonLinesAnalytics::ProgressionEvent(ProgressionStatus status, const std::string& name) {
    nlohmann::ordered_json line;
    line["t"] = EventLog::Now();
    line["session"] = session_;
    line["event"] = "progression";
    line["status"] = ToString(status);
    line["name"] = name;
    // Invalid UTF-8 in a name must not throw out of the game: it is replaced.
    log_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
