#pragma once

namespace quillon::host {

// Start-up: environment, window, menu, view; then the event loop. Answers the
// process's exit status (101 when start-up fails).
int run(int argc, char** argv);

}  // namespace quillon::host
