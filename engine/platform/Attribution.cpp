/*
 * Turns each tracked event into one JSON line and hands it to the log, whose success result is not
 * passed on.
 */
#include "engine/platform/Attribution.h"

#include <nlohmann/json.hpp>

namespace engine {

JsonLinesAttribution::JsonLinesAttribution(std::filesystem::path file, std::string session)
    : log_(std::move(file)), session_(std::move(session)) {}

void JsonLinesAttribution::TrackEvent(const std::string& name,
                                      const std::map<std::string, std::string>& values) {
    nlohmann::ordered_json line;
    line["t"] = EventLog::Now();
    line["session"] = session_;
    line["event"] = name;
    // Created up front so an event without values still carries an empty object.
    line["values"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : values) line["values"][k] = v;
    // Invalid UTF-8 is replaced instead of throwing.
    log_.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace engine
