#pragma once
// The run of the executable: content, data directory, the main scene and the frame loop.
#include <string>

#include "app/CommandLine.h"

namespace app {

// Runs with parsed options; returns the process exit status (0 fine, 1 a failure that was
// reported, e.g. bad content or a scene that does not load).
int Run(const Options& options, const std::string& executable);

}  // namespace app
