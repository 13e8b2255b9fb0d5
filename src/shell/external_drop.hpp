// Files dropped onto the window from another program. WebKitGTK hands the
// page neither the files nor their addresses, and left to itself it inserts
// the addresses as text, so the shell claims a drop of local files, reads
// them and has the bridge dispatch an ordinary "drop" carrying File objects
// at the drop point. Drags that start inside the page stay WebKit's.
#pragma once

#include "shell/shell_state.hpp"

namespace papyra::shell {

void connect_external_drop(Application::State& state);

}  // namespace papyra::shell
