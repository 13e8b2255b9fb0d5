// The window shell's public face, free of GTK and WebKit types so that the
// start-up code can use it without them.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "context/app_context.hpp"
#include "core/result.hpp"
#include "ipc/page_callbacks.hpp"
#include "ipc/router.hpp"
#include "ipc/service.hpp"
#include "services/event/event_emitter.hpp"
#include "services/stored_files/handed_file_registry.hpp"
#include "services/window/window_control.hpp"

namespace papyra::shell {

class Application {
public:
    struct State;
    explicit Application(std::unique_ptr<State> state);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates the window "main" as the loop starts and runs the GTK main loop
    // on the calling thread until the window closes or an exit is requested.
    // When the program already runs on the same data, it is asked to bring
    // its window forward instead, and this returns 0 at once.
    int run();

private:
    std::unique_ptr<State> state_;
};

// What the shell lends the services it runs: the page's callbacks and the
// controls of its window.
struct ShellParts {
    ipc::PageCallbacks& page_callbacks;
    std::unique_ptr<services::WindowControl> window;
    services::stored_files::HandedFileRegistry& handed_files;
};

// Registers the services and returns the event service, for host code that
// sends events to the page.
using ServiceRegistration = std::function<services::EventEmitter&(ipc::Router&, ShellParts)>;

class ApplicationBuilder {
public:
    // The shell's defaults: a random per-run invoke key and its page scripts.
    ApplicationBuilder();

    ApplicationBuilder& set_services(ServiceRegistration registration);
    ApplicationBuilder& set_command_handler(ipc::CommandHandler handler);

    // Registers the services with the shell's parts and sets them up in order;
    // none of them when the program already runs on the same data.
    Result<std::unique_ptr<Application>> build(AppContext context);

private:
    std::string invoke_key_;
    ServiceRegistration register_services_;
    ipc::CommandHandler command_handler_;
};

}  // namespace papyra::shell
