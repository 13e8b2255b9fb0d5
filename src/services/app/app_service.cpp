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
    // A Linux build is a plain program, installed in no bundle format.
    if (command == "bundle_type") return respond(nlohmann::json(nullptr));
    // The program has its one window, and the shell makes no others.
    if (command == "supports_multiple_windows") return respond(nlohmann::json(false));
    // App-level listeners ("register_listener", "remove_listener") are granted,
    // but nothing in the interface registers one: they end here too.
    respond(ipc::reply_error("app command " + command + " not supported"));
}

}  // namespace papyra::services
