// asset://localhost: the user's files under the configured asset scope.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

void register_asset_scheme(WebKitWebContext* context, Application::State& state);

}  // namespace papyra::shell
