// Owns the registered services and the program's command handler and sends
// each call to the one its command key names. The window shell and the
// headless test host share it, so both run exactly the same services.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "ipc/service.hpp"
#include "permissions/permission_check.hpp"

namespace papyra::ipc {

class Router {
public:
    void add_service(std::string key, std::unique_ptr<Service> service);
    // `app` outlives the router.
    void set_command_handler(CommandHandler handler, AppHandle& app);

    // Sets every service up in registration order; stops at the first failure.
    // The context's permission table decides every later call.
    Result<void> setup_services(const ServiceEnvironment& environment);

    // Checks the call against the permission table, then sends it to the
    // target its command key names; `command` and `grants` are filled in
    // here. A refused call is answered with the refusal and runs nothing.
    void dispatch(InvokeRequest request, const CallOrigin& origin, Responder respond) const;

    // Ends the services, the last registered first; each finishes or drops
    // its queued work (queued writes still reach their database) and answers
    // it before it goes. Calls dispatched afterwards find no service.
    void stop_services();

private:
    const PermissionTable* permissions_ = nullptr;
    std::vector<std::pair<std::string, std::unique_ptr<Service>>> services_;
    CommandHandler command_handler_;
    AppHandle* app_ = nullptr;
};

}  // namespace papyra::ipc
