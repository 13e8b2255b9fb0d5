#include "shell/main_thread.hpp"

#include <atomic>
#include <memory>

#include <glib.h>

namespace papyra::shell {
namespace {

std::atomic<bool> tasks_dropped{false};

gboolean run_task(gpointer data) {
    if (!tasks_dropped.load()) (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void destroy_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

// The default context is the one the main thread runs; attaching a source to
// it is safe from any thread.
void attach(GSource* source, std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    g_source_set_callback(source, run_task, owned.release(), destroy_task);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

}  // namespace

void run_on_main_thread(std::function<void()> task) {
    // Not g_main_context_invoke: with no loop running it runs the task at
    // once on whichever thread asks.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    attach(source, std::move(task));
}

void run_on_main_thread_after(unsigned delay_ms, std::function<void()> task) {
    attach(g_timeout_source_new(delay_ms), std::move(task));
}

void drop_main_thread_tasks() { tasks_dropped.store(true); }

}  // namespace papyra::shell
