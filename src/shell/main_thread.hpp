#pragma once

#include <functional>

namespace papyra::shell {

// Runs `task` on the GTK main thread, soon, from the main loop: never on the
// calling thread, even when that is the main thread. Safe from any thread.
// Services answer from their own threads, but WebKit may only be touched here.
void run_on_main_thread(std::function<void()> task);

// The same, once `delay_ms` milliseconds have passed.
void run_on_main_thread_after(unsigned delay_ms, std::function<void()> task);

// Called on the main thread once its loop has ended: tasks still waiting, and
// those posted later, never run (the window and the page they were for are
// gone). They are kept, not freed, since what they hold may only be released
// on the main thread, which iterates no loop any more.
void drop_main_thread_tasks();

}  // namespace papyra::shell
