// A host service reachable from the page as "plugin:<key>|<command>".
#pragma once

#include "core/result.hpp"
#include "ipc/invoke.hpp"

namespace papyra {
struct AppContext;
namespace platform {
class BaseDirectories;
}
}  // namespace papyra

namespace papyra::ipc {

struct ServiceEnvironment {
    const AppContext& context;
    const platform::BaseDirectories& directories;
};

class Service {
public:
    virtual ~Service() = default;

    // Runs once while the application is built, before any window exists.
    // A failure ends start-up.
    virtual Result<void> setup(const ServiceEnvironment& environment) {
        (void)environment;
        return {};
    }

    virtual void handle(InvokeRequest request, Responder respond) = 0;
};

class AppHandle;

// The program's own (bare) commands, given the application they run in.
// True when the handler took the call (and answers it, now or later); false
// leaves the request and the responder untouched for the router's answer to
// a command that does not exist.
using CommandHandler = std::function<bool(InvokeRequest&, Responder&, AppHandle&)>;

}  // namespace papyra::ipc
