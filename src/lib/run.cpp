#include "lib/run.hpp"

#include <cstdlib>
#include <optional>

#include "context/app_context.hpp"
#include "core/fatal.hpp"
#include "lib/app_command_handler.hpp"
#include "lib/host_services.hpp"
#include "platform/context_thread.hpp"
#include "services/opener/gio_launcher.hpp"
#include "shell/application.hpp"
#include "shell/native_dialogs_factory.hpp"
#include "shell/page_painting.hpp"
#include "shell/startup_failure.hpp"

namespace papyra {
namespace {

// A reservation of address space, not committed memory.
constexpr std::size_t CONTEXT_THREAD_STACK_SIZE = 8 * 1024 * 1024;

AppContext create_context_on_its_thread() {
    std::optional<AppContext> context;
    auto started = platform::run_on_thread_and_wait(CONTEXT_THREAD_STACK_SIZE, "generate-context", [&context] {
        context.emplace(generate_app_context(embedded_asset_table()));
    });
    if (!started) fatal_error("unable to create thread with 8MiB stack: " + started.error());
    return std::move(*context);
}

}  // namespace

void run(update::UpdateSettings update_settings) {
    shell::paint_pages_on_the_processor();
    shell::ApplicationBuilder builder;
    builder.set_services([](ipc::Router& router, shell::ShellParts parts) -> services::EventEmitter& {
        return register_host_services(router, HostServiceParts{parts.page_callbacks, std::move(parts.window),
                                                               std::make_unique<services::GioLauncher>(),
                                                               shell::create_native_dialogs(), &parts.handed_files});
    });
    builder.set_command_handler(make_app_command_handler(std::move(update_settings)));

    auto context = create_context_on_its_thread();
    const auto product_name = context.settings.product_name;
    auto application = builder.build(std::move(context));
    if (!application)
        shell::end_with_startup_failure(product_name, "error while running the application: " + application.error());
    const int exit_code = (*application)->run();
    // Statements the page sent before the window closed are still written:
    // the services finish their queues first as the application is destroyed.
    application->reset();
    std::exit(exit_code);
}

}  // namespace papyra
