// asset://localhost: the user's files under the configured asset scope.
#pragma once

#include <string>

#include "shell/shell_state.hpp"

namespace papyra::shell {

// Also starts the loopback server that plays stored audio and video.
void register_asset_scheme(WebKitWebContext* context, Application::State& state);

// Where the player loads stored files from; empty when that server is not running.
std::string media_base_url(const Application::State& state);

}  // namespace papyra::shell
