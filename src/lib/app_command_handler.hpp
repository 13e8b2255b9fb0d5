#pragma once

#include "ipc/invoke.hpp"

namespace papyra {

// The program's own commands (the bare command keys).
void app_command_handler(ipc::InvokeRequest request, ipc::Responder respond);

}  // namespace papyra
