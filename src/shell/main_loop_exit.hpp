// Ending the GTK main loop from any thread, also from threads that may still
// run after the application object is gone (the update's exit thread): they
// share this small record, not the application.
#pragma once

#include <atomic>
#include <memory>

#include "ipc/app_handle.hpp"

namespace papyra::shell {

struct MainLoopControl {
    std::atomic<bool> running{false};
    std::atomic<int> exit_code{0};
};

ipc::AppHandle::ExitRequester main_loop_exit_requester(std::shared_ptr<MainLoopControl> loop);

}  // namespace papyra::shell
