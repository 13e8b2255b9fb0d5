#include "lib/run.hpp"

#include <cstdlib>
#include <map>
#include <optional>

#include "context/app_context.hpp"
#include "core/fatal.hpp"
#include "lib/app_command_handler.hpp"
#include "lib/schema_migrations.hpp"
#include "platform/context_thread.hpp"
#include "services/dialog/dialog_service.hpp"
#include "services/fs/fs_service.hpp"
#include "services/opener/gio_launcher.hpp"
#include "services/opener/opener_service.hpp"
#include "services/sql/sql_service.hpp"
#include "shell/application.hpp"
#include "shell/native_dialogs_factory.hpp"
#include "shell/startup_failure.hpp"

namespace papyra {
namespace {

// A reservation of address space, not committed memory.
constexpr std::size_t CONTEXT_THREAD_STACK_SIZE = 8 * 1024 * 1024;
constexpr char kDatabaseUrl[] = "sqlite:papyra.db";

AppContext create_context_on_its_thread() {
    std::optional<AppContext> context;
    auto started = platform::run_on_thread_and_wait(CONTEXT_THREAD_STACK_SIZE, "generate-context", [&context] {
        context.emplace(generate_app_context(embedded_asset_table()));
    });
    if (!started) fatal_error("unable to create thread with 8MiB stack: " + started.error());
    return std::move(*context);
}

}  // namespace

void run() {
    std::map<std::string, std::vector<SchemaMigration>> migrations{{kDatabaseUrl, schema_migrations()}};

    shell::ApplicationBuilder builder;
    builder.register_service("opener",
                             std::make_unique<services::OpenerService>(std::make_unique<services::GioLauncher>()));
    builder.register_service("dialog", std::make_unique<services::DialogService>(shell::create_native_dialogs()));
    builder.register_service("fs", std::make_unique<services::FsService>());
    builder.register_service("sql", std::make_unique<services::SqlService>(std::move(migrations)));
    builder.set_command_handler(app_command_handler);

    auto context = create_context_on_its_thread();
    const auto product_name = context.settings.product_name;
    auto application = builder.build(std::move(context));
    if (!application)
        shell::end_with_startup_failure(product_name, "error while running the application: " + application.error());
    const int exit_code = (*application)->run();
    // Statements the page sent before the window closed are still written:
    // the services finish their queues as the application is destroyed.
    application->reset();
    std::exit(exit_code);
}

}  // namespace papyra
