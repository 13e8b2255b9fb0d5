#include "shell/page_process.hpp"

#include <string>

#include "shell/main_loop_exit.hpp"
#include "shell/startup_failure.hpp"
#include "shell/web_view.hpp"

namespace papyra::shell {
namespace {

// A page that ends again this soon after the last end would only end again.
constexpr auto kRepeatedEnd = std::chrono::seconds(15);

// The program's code for an exit that did not go as the user asked.
constexpr int kFailureExitCode = 1;

std::string reason_text(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
        case WEBKIT_WEB_PROCESS_CRASHED: return "it crashed";
        case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT: return "it ran out of memory";
        case WEBKIT_WEB_PROCESS_TERMINATED_BY_API: break;
    }
    return "it was ended";
}

gboolean load_again(gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    if (state.web_view != nullptr && !state.close_requested) load_interface(state);
    return G_SOURCE_REMOVE;
}

void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    // A closing window's flush fails with the page, and the window goes.
    if (state.close_requested) return;
    const auto now = std::chrono::steady_clock::now();
    const bool repeated = state.page_process_ended && now - *state.page_process_ended < kRepeatedEnd;
    state.page_process_ended = now;
    if (!repeated) {
        // Not from inside WebKit's own signal.
        g_idle_add(load_again, &state);
        return;
    }
    show_failure_report(state.context.settings.product_name,
                        "the interface's web process ended twice in a row (" + reason_text(reason) + ")",
                        [exit = main_loop_exit_requester(state.loop)] { exit(kFailureExitCode); });
}

}  // namespace

void replace_ended_page_process(Application::State& state) {
    g_signal_connect(state.web_view, "web-process-terminated", G_CALLBACK(on_terminated), &state);
}

}  // namespace papyra::shell
