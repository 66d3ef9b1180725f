// hexway: command line entry point.
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "hexway: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    // Looked at only after parsing has succeeded, so a line that fails to parse ends with status 2
    // and the usage on stderr, even when it asks for help.
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    return app::Run(options, argc > 0 ? argv[0] : "hexway");
}
