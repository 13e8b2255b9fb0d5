// Window sizes as the toolkit takes them: logical pixels, and never more than
// the screen can show. A window far larger than its screen shows nothing more,
// but the display server and the web view still allocate it whole (a request
// of 40000 by 40000 took them several gigabytes).
#pragma once

#include "services/window/window_control.hpp"

namespace papyra::services {

struct LogicalSize {
    int width = 0;
    int height = 0;
};

// `scale`: physical pixels per logical pixel; `screen`: the monitor's size in
// logical pixels.
LogicalSize fit_to_screen(const WindowSize& size, double scale, LogicalSize screen);

}  // namespace papyra::services
