#pragma once

#include "ipc/service.hpp"
#include "update/update_settings.hpp"

namespace papyra {

// The program's own commands (the bare command keys): the three update
// commands, routed to src/update. Other names are left to the router.
ipc::CommandHandler make_app_command_handler(update::UpdateSettings settings);

}  // namespace papyra
