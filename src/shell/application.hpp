// The window shell's public face, free of GTK and WebKit types so that the
// start-up code can use it without them.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "context/app_context.hpp"
#include "core/result.hpp"
#include "ipc/router.hpp"
#include "ipc/service.hpp"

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

class ApplicationBuilder {
public:
    // The shell's defaults: a random per-run invoke key and its page scripts.
    ApplicationBuilder();

    ApplicationBuilder& register_service(std::string key, std::unique_ptr<ipc::Service> service);
    ApplicationBuilder& set_command_handler(ipc::CommandHandler handler);

    // Sets up the shell's own services, then the registered ones in order;
    // none of them when the program already runs on the same data.
    Result<std::unique_ptr<Application>> build(AppContext context);

private:
    std::string invoke_key_;
    std::vector<std::pair<std::string, std::unique_ptr<ipc::Service>>> services_;
    ipc::CommandHandler command_handler_;
};

}  // namespace papyra::shell
