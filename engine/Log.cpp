/*
 * Passes each line through the captures open on the calling thread, innermost first, and then to
 * stderr. The captures form a stack linked by previous_ with g_capture as its top, so they must be
 * destroyed in reverse order of creation, on the thread that made them.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogLevel g_minLevel = LogLevel::Info;
// Each thread's own: a capture sees the lines of the thread that opened it.
thread_local LogCapture* g_capture = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Write(LogLevel level, const std::string& text) {
    // An echoing capture passes the line on to the capture it was opened inside, if any.
    for (LogCapture* c = g_capture; c; c = c->previous_) {
        c->lines_.push_back({level, text});
        // A capture that does not echo ends the walk here, so outer captures and stderr never get
        // the line.
        if (!c->echo_) return;
    }
    // The level filter applies only to stderr: with the minimum at Warning, an Info line is
    // captured but not printed.
    if (level >= g_minLevel) std::fprintf(stderr, "%s: %s\n", Prefix(level), text.c_str());
}

void Log::SetMinLevel(LogLevel level) {
    g_minLevel = level;
}
LogLevel Log::MinLevel() {
    return g_minLevel;
}

// The match is exact, so "Error" is refused; on failure `out` keeps the caller's value.
bool Log::ParseLevel(const std::string& name, LogLevel& out) {
    static const std::pair<const char*, LogLevel> kNames[] = {{"debug", LogLevel::Debug},
                                                              {"info", LogLevel::Info},
                                                              {"warning", LogLevel::Warning},
                                                              {"error", LogLevel::Error}};
    for (const auto& [n, l] : kNames) {
        if (name == n) {
            out = l;
            return true;
        }
    }
    return false;
}

LogCapture::LogCapture(bool echo) : echo_(echo), previous_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = previous_;
}

bool LogCapture::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

// An empty fragment is found in any text, so it asks whether a line of that level exists at all.
bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.level == level && l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines_) n += l.level == level ? 1 : 0;
    return n;
}

}  // namespace engine
