#pragma once

#include <functional>

namespace papyra::shell {

// Runs `task` on the GTK main thread, soon; safe to call from any thread.
// Services answer from their own threads, but WebKit may only be touched here.
void run_on_main_thread(std::function<void()> task);

// The same, once `delay_ms` milliseconds have passed.
void run_on_main_thread_after(unsigned delay_ms, std::function<void()> task);

}  // namespace papyra::shell
