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

// The program's own (bare) commands.
using CommandHandler = std::function<void(InvokeRequest, Responder)>;

}  // namespace papyra::ipc
