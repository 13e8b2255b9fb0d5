#include "lib/app_command_handler.hpp"

namespace papyra {

void app_command_handler(ipc::InvokeRequest request, ipc::Responder respond) {
    respond(ipc::reply_error("command " + request.command + " not found"));
}

}  // namespace papyra
