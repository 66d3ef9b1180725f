#pragma once
// The engine log: one line per message on stderr, with a capture sink that tests read back.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Debug(const std::string& text) { Write(LogLevel::Debug, text); }
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, const std::string& text);

    // Lines below this level are dropped (the command line's --log-level).
    static void SetMinLevel(LogLevel level);
    static LogLevel MinLevel();
    // Parses "debug", "info", "warning", "error"; false when the name is none of them.
    static bool ParseLevel(const std::string& name, LogLevel& out);
};

// While alive, every line of the thread that made it (whatever the minimum level) is also kept
// here, and stderr stays quiet unless `echo` is set. Captures nest: the innermost one receives the
// lines, and an echoing one passes them on outward (to the capture it was opened inside, or to
// stderr).
class LogCapture {
public:
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines_; }
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear() { lines_.clear(); }

private:
    friend class Log;
    std::vector<LogLine> lines_;
    bool echo_;
    LogCapture* previous_;
};

}  // namespace engine
