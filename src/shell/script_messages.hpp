// The JSON half of the bridge: the page posts {"cmd", "args", "key"} to the
// "papyra" script message handler and gets the reply envelope back as the
// promise's value. Replies may come later, from any thread.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

inline constexpr const char* kScriptMessageHandler = "papyra";

void connect_script_messages(WebKitUserContentManager* manager, Application::State& state);

}  // namespace papyra::shell
