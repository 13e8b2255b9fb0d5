// ipc://localhost: the byte channel. POST /<command key> runs a command whose
// argument is the request body (file contents); GET /__channel__/<id> hands
// the page a byte reply parked by an earlier call; GET /__clipboard_files__
// lists the clipboard's files for a paste that came without them.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

void register_ipc_scheme(WebKitWebContext* context, Application::State& state);

}  // namespace papyra::shell
