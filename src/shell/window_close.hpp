// Closing the window: the page first writes what it still holds (a pending
// title or content save), then the window goes and the program exits. A page
// that does not answer in time cannot keep the window open.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

// Routes the window's close button, the view's close request (the page, or
// an automation session) and SIGTERM, SIGINT and SIGHUP through the page's
// flush.
void connect_window_close(Application::State& state);

}  // namespace papyra::shell
