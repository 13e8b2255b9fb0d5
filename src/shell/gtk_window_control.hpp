// The window service's commands on the GTK toplevel of the window "main",
// run on the main thread whichever thread asks. GTK takes one set of
// geometry hints for both limits, so the control keeps the current minimum
// and maximum (starting from the window's settings) and sets both each time
// one changes. Sizes are in GTK's logical pixels; a physical size is divided
// by the window's scale factor, and the queries answer physical pixels.
#pragma once

#include <optional>

#include "context/app_context.hpp"
#include "services/window/window_control.hpp"

namespace papyra::shell {

class GtkWindowControl final : public services::WindowControl {
public:
    explicit GtkWindowControl(const WindowSettings& settings);

    void perform(services::WindowCommand command, Done done) override;

    struct Limit {
        int width = 0;
        int height = 0;
    };
    struct Limits {
        std::optional<Limit> min;
        std::optional<Limit> max;
    };

private:
    Limits limits_;
};

}  // namespace papyra::shell
