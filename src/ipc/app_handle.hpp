// What the program's own commands may ask of the running application: run
// long work off the window's thread, send an event to the page, end the
// application. The window shell and the headless test host each provide one;
// it lives as long as the router that hands it to the command handler.
#pragma once

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "core/task_pool.hpp"

namespace papyra::ipc {

class AppHandle {
public:
    virtual ~AppHandle() = default;

    // Runs `task` on the application's task pool; safe from any thread.
    virtual void run_task(TaskPool::Task task) = 0;

    // Delivers `payload` to every listener of `event`; safe from any thread.
    virtual Result<void> emit(const std::string& event, const nlohmann::json& payload) = 0;

    // Asks the event loop to end the application with the given exit code;
    // false when there is no loop left to ask. Callable from any thread, and
    // still safely callable after the application itself is gone.
    using ExitRequester = std::function<bool(int exit_code)>;
    virtual ExitRequester exit_requester() = 0;
};

}  // namespace papyra::ipc
