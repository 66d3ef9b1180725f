/*
 * Opens its file at the first append and keeps it open; any failure closes it, so the next append
 * tries again from the start.
 */
#include "engine/platform/EventLog.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include "engine/Log.h"

namespace engine {

EventLog::EventLog(std::filesystem::path file) : file_(std::move(file)) {}

EventLog::~EventLog() {
    if (out_) std::fclose(out_);
}

bool EventLog::Append(const std::string& line) {
    if (!out_) {
        // A failed directory creation is not reported here; it shows up as a failed open below.
        std::error_code ec;
        if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
        out_ = std::fopen(file_.c_str(), "ab");
    }
    bool ok = out_ && std::fputs(line.c_str(), out_) >= 0 && std::fputc('\n', out_) != EOF &&
              std::fflush(out_) == 0;
    if (!ok) {
        // Only the first failure of a run is logged; a successful append rearms the message.
        if (!failing_) Log::Error(file_.string() + ": event not written: " + std::strerror(errno));
        failing_ = true;
        if (out_) std::fclose(out_);
        out_ = nullptr;  // reopened at the next event
        return false;
    }
    failing_ = false;
    return true;
}

double EventLog::Now() {
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

}  // namespace engine
