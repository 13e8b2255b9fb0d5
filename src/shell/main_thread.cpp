#include "shell/main_thread.hpp"

#include <memory>

#include <glib.h>

namespace papyra::shell {
namespace {

gboolean run_task(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void destroy_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

}  // namespace

void run_on_main_thread(std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    g_main_context_invoke_full(nullptr, G_PRIORITY_DEFAULT, run_task, owned.release(), destroy_task);
}

void run_on_main_thread_after(unsigned delay_ms, std::function<void()> task) {
    auto owned = std::make_unique<std::function<void()>>(std::move(task));
    // The default context is the one the main thread runs; attaching a
    // source to it is safe from any thread.
    GSource* source = g_timeout_source_new(delay_ms);
    g_source_set_callback(source, run_task, owned.release(), destroy_task);
    g_source_attach(source, nullptr);
    g_source_unref(source);
}

}  // namespace papyra::shell
