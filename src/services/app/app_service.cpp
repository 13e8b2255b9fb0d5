#include "services/app/app_service.hpp"

#include "context/app_context.hpp"

namespace papyra::services {

Result<void> AppService::setup(const ipc::ServiceEnvironment& environment) {
    const auto& context = environment.context;
    version_ = context.package.version.to_string();
    name_ = context.package.name;
    identifier_ = context.settings.identifier;
    return {};
}

void AppService::handle(ipc::InvokeRequest request, ipc::Responder respond) {
    const auto& command = request.command;
    // The shell is built with the program, so its version is the program's.
    if (command == "version" || command == "shell_version") return respond(nlohmann::json(version_));
    if (command == "name") return respond(nlohmann::json(name_));
    if (command == "identifier") return respond(nlohmann::json(identifier_));
    respond(ipc::reply_error("app command " + command + " not supported"));
}

}  // namespace papyra::services
