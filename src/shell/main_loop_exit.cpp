#include "shell/main_loop_exit.hpp"

#include <gtk/gtk.h>

#include "shell/main_thread.hpp"

namespace papyra::shell {

ipc::AppHandle::ExitRequester main_loop_exit_requester(std::shared_ptr<MainLoopControl> loop) {
    return [loop](int exit_code) {
        if (!loop->running) return false;
        run_on_main_thread([loop, exit_code] {
            // The loop may have ended between the test above and now.
            if (!loop->running || gtk_main_level() == 0) return;
            loop->exit_code = exit_code;
            gtk_main_quit();
        });
        return true;
    };
}

}  // namespace papyra::shell
