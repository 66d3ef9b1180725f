#pragma once
// A virtual X display of the test's own (Xvfb, started on a free display number and stopped with
// the object), for the code that only runs on an X display. Tests skip where Xvfb is not
// installed.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace hexway_test {

class XvfbDisplay {
public:
    // `screen` as Xvfb's -screen takes it: width x height x depth.
    explicit XvfbDisplay(const std::string& screen = "640x480x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::string screenArg = screen;
        const char* argv[] = {"Xvfb",      "-displayfd", fd.c_str(),
                              "-screen",   "0",          screenArg.c_str(),
                              "-nolisten", "tcp",        nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        // Its own complaints (fonts, keyboard maps) stay out of the test's output.
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 0, 0);
        const bool started = posix_spawnp(&pid_, "Xvfb", &actions, nullptr,
                                          const_cast<char* const*>(argv), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (!started) {
            pid_ = -1;
            close(fds[0]);
            return;
        }
        // The display number and a line feed once the server takes connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XvfbDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", empty when the server did not start.
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace hexway_test
