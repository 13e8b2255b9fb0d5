// The one web view of the window: its web context with persistent data under
// the application's local data folder, the custom schemes, the injected page
// scripts and the bridge, and the rule that keeps it on the app's origin.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

WebKitWebView* create_web_view(Application::State& state);

// Loads the interface's entry page into the state's view.
void load_interface(Application::State& state);

}  // namespace papyra::shell
