/*
 * Admits a call by permission before looking at where it goes, then passes it to a service or the
 * program's handler. setup_services has to come first: it supplies the permission table, and
 * without one every call is refused.
 */
#include "ipc/router.hpp"

#include "context/app_context.hpp"
#include "ipc/command_key.hpp"

namespace papyra::ipc {

void Router::add_service(std::string key, std::unique_ptr<Service> service) {
    services_.emplace_back(std::move(key), std::move(service));
}

void Router::set_command_handler(CommandHandler handler, AppHandle& app) {
    command_handler_ = std::move(handler);
    app_ = &app;
}

Result<void> Router::setup_services(const ServiceEnvironment& environment) {
    permissions_ = &environment.context.permissions;
    for (auto& [key, service] : services_) {
        auto result = service->setup(environment);
        if (!result) return make_error(key + ": " + result.error());
    }
    return {};
}

// Popping from the back fixes the order; clearing the vector would leave the order of destruction
// unspecified.
void Router::stop_services() {
    while (!services_.empty()) services_.pop_back();
}

void Router::dispatch(InvokeRequest request, const CallOrigin& origin, Responder respond) const {
    if (permissions_ == nullptr) {
        respond(reply_error("Command " + request.command_key + " not allowed by ACL"));
        return;
    }
    auto grants = check_call(*permissions_, request.command_key, request.window_label, request.webview_label, origin);
    if (!grants) {
        respond(reply_error(grants.error()));
        return;
    }
    request.grants = std::move(*grants);

    const auto target = parse_service_command(request.command_key);
    if (!target) {
        request.command = request.command_key;
        // The handler gets references, so when it returns false the responder is still here for
        // the answer below.
        if (command_handler_ && command_handler_(request, respond, *app_)) return;
        respond(reply_error("command " + request.command_key + " not found"));
        return;
    }
    for (const auto& [key, service] : services_) {
        // With two services under one key, the first registered gets the call.
        if (key != target->service) continue;
        request.command = target->command;
        service->handle(std::move(request), std::move(respond));
        return;
    }
    // A malformed key ends here too, with an empty service name.
    respond(reply_error("plugin " + target->service + " not found"));
}

}  // namespace papyra::ipc
