#include "services/window/screen_fit.hpp"

#include <algorithm>
#include <cmath>

namespace papyra::services {
namespace {

// Clamped before rounding: a request beyond int's range would otherwise
// overflow the conversion.
int fit(double requested, double scale, int screen) {
    const double logical = requested / (scale > 0 ? scale : 1);
    return static_cast<int>(std::lround(std::clamp(logical, 0.0, static_cast<double>(std::max(screen, 0)))));
}

}  // namespace

LogicalSize fit_to_screen(const WindowSize& size, double scale, LogicalSize screen) {
    if (size.unit == SizeUnit::Logical) scale = 1;
    return LogicalSize{fit(size.width, scale, screen.width), fit(size.height, scale, screen.height)};
}

}  // namespace papyra::services
