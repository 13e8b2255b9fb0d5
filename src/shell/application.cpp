/*
 * Assembles the application and runs its main loop. build() creates the heap-held State, finds out
 * whether this is the first instance, and only then registers and sets up the services. run()
 * either hands over to the first instance or queues create_window and enters the GTK loop.
 * Callbacks keep plain pointers and references to State, so it must stay at one address until the
 * loop and the services are done with it.
 */
#include "shell/application.hpp"

#include "core/fatal.hpp"
#include "ipc/invoke_key.hpp"
#include "shell/automation.hpp"
#include "shell/external_drop.hpp"
#include "shell/gtk_window_control.hpp"
#include "shell/main_thread.hpp"
#include "shell/main_window.hpp"
#include "shell/main_window_registry.hpp"
#include "shell/page_callbacks.hpp"
#include "shell/page_process.hpp"
#include "shell/shell_state.hpp"
#include "shell/web_view.hpp"
#include "shell/window_close.hpp"

namespace papyra::shell {
namespace {

// Runs as the loop starts, so the window exists only once the loop does.
gboolean create_window(gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    const auto& settings = state.context.settings.windows.front();
    state.window = create_main_window(settings, state.context.default_window_icon);
    if (state.window == nullptr) fatal_error("Failed to setup app: the window could not be created");
    remember_main_window(GTK_WINDOW(state.window));
    // Closing the window is what ends the loop: its destruction makes gtk_main() in run() return.
    g_signal_connect(state.window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer) { gtk_main_quit(); }), nullptr);

    state.web_view = create_web_view(state);
    gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.web_view));
    // The view is destroyed along with the window that contains it. Clearing the pointer lets code
    // that tests it, such as the delivery of dropped files, see that the view is gone.
    g_signal_connect(state.web_view, "destroy",
                     G_CALLBACK(+[](GtkWidget*, gpointer owner) {
                         static_cast<Application::State*>(owner)->web_view = nullptr;
                     }),
                     &state);
    // The view's handlers are connected before the interface starts loading, so that they are in
    // place for whatever the page does first.
    connect_window_close(state);
    if (settings.drag_drop_enabled) connect_external_drop(state);
    replace_ended_page_process(state);
    load_interface(state);
    if (settings.visible) gtk_widget_show_all(state.window);
    if (settings.focus) gtk_window_present(GTK_WINDOW(state.window));
    // Removes the idle source after one run; if it stayed, the loop would call this again and
    // create another window.
    return G_SOURCE_REMOVE;
}

}  // namespace

Application::Application(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The services answer their last calls through the shell: the byte channel
// parks long replies, the event service calls into the page's callbacks and
// the answers go to the main thread. So they stop first, while all of that
// is whole, and only then does the shell's state go.
Application::~Application() {
    drop_main_thread_tasks();
    // Its tasks emit through the event service.
    state_->app_handle.reset();
    state_->router.stop_services();
}

int Application::run() {
    // In a second start build() stopped before registering any service, so there is nothing here
    // to run.
    if (!state_->instance->is_first()) {
        state_->instance->hand_over();
        return 0;
    }
    state_->instance->on_handover([&state = *state_] {
        // The window is null until create_window has run, and a handover may come before that.
        if (state.window != nullptr) gtk_window_present(GTK_WINDOW(state.window));
    });
    if (!gtk_init_check(nullptr, nullptr)) fatal_error("Failed to setup app: no display to open the window on");
    // This only queues the call; the window is created once gtk_main() dispatches the source.
    g_idle_add_full(G_PRIORITY_HIGH, create_window, state_.get(), nullptr);
    state_->loop->running = true;
    gtk_main();
    state_->loop->running = false;
    // The app handle's exit requester was given this same loop record, so the code is read only
    // after the loop has ended.
    return state_->loop->exit_code;
}

ApplicationBuilder::ApplicationBuilder() : invoke_key_(ipc::generate_invoke_key()) {}

ApplicationBuilder& ApplicationBuilder::set_services(ServiceRegistration registration) {
    register_services_ = std::move(registration);
    return *this;
}

ApplicationBuilder& ApplicationBuilder::set_command_handler(ipc::CommandHandler handler) {
    command_handler_ = std::move(handler);
    return *this;
}

// Uses the builder up: the invoke key and the command handler are moved out, so one builder makes
// one application.
Result<std::unique_ptr<Application>> ApplicationBuilder::build(AppContext context) {
    // Reads the identifier before the next line moves the context away.
    auto directories = platform::BaseDirectories::from_environment(context.settings.identifier);
    auto state = std::make_unique<Application::State>(std::move(context), std::move(directories));
    state->invoke_key = std::move(invoke_key_);
    state->automation = automation_requested();
    // Before any service touches the data: a second start only hands over.
    state->instance.emplace(state->context.settings.identifier,
                            state->directories.resolve(platform::BaseDirectory::AppConfig).value_or(""));
    // The application returned here has no services and no app handle; run() asks is_first() again
    // and hands over.
    if (!state->instance->is_first()) return std::make_unique<Application>(std::move(state));

    state->page_callbacks = std::make_unique<WebViewCallbacks>(*state);
    // Stays null when no registration was set; emitting through the app handle then returns an
    // error instead of using a null pointer.
    services::EventEmitter* event_emitter = nullptr;
    if (register_services_) {
        event_emitter = &register_services_(
            state->router, ShellParts{*state->page_callbacks,
                                      std::make_unique<GtkWindowControl>(state->context.settings.windows.front()),
                                      state->handed_files});
    }
    // Comes after the registration because the lambda copies the emitter pointer as it is now, and
    // before the command handler, which is given a reference to the handle.
    state->app_handle = std::make_unique<ipc::PooledAppHandle>(
        [event_emitter](const std::string& event, const nlohmann::json& payload) -> Result<void> {
            if (event_emitter == nullptr) return make_error("no event service");
            return event_emitter->emit(event, payload);
        },
        main_loop_exit_requester(state->loop));
    state->router.set_command_handler(std::move(command_handler_), *state->app_handle);

    auto ready = state->router.setup_services(ipc::ServiceEnvironment{state->context, state->directories});
    if (!ready) return make_error(ready.error());
    return std::make_unique<Application>(std::move(state));
}

}  // namespace papyra::shell
