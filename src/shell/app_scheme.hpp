// papyra://localhost: the interface's own origin, served from the asset table.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

void register_app_scheme(WebKitWebContext* context, Application::State& state);

}  // namespace papyra::shell
