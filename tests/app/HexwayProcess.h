#pragma once
// Runs the built executable as a user would, from a shell command line.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace hexway_test {

struct ProcessResult {
    int status;          // exit status, -1 when killed by a signal
    std::string output;  // stdout and stderr together
};

// `env` (assignments such as "HOME=/tmp/x") goes before the command.
inline ProcessResult RunHexway(const std::string& args, const std::string& env = "") {
    const std::string cmd = env + " " + std::string(HEXWAY_EXE) + " " + args + " 2>&1";
    ProcessResult r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int raw = pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

// How many times `fragment` occurs in `text`.
inline int CountOf(const std::string& text, const std::string& fragment) {
    int n = 0;
    for (size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++n;
    return n;
}

}  // namespace hexway_test
