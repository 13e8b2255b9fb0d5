#include "headless_services.hpp"

#include <cstdlib>
#include <map>
#include <memory>

#include "lib/schema_migrations.hpp"
#include "services/dialog/dialog_service.hpp"
#include "services/app/app_service.hpp"
#include "services/event/event_service.hpp"
#include "services/fs/fs_service.hpp"
#include "services/path/path_service.hpp"
#include "services/sql/sql_service.hpp"
#include "shell/preset_dialogs.hpp"

namespace papyra::testing {

Result<void> add_headless_services(ipc::Router& router, ipc::PageCallbacks& callbacks,
                                   services::EventEmitter*& events) {
    // Dialogs answer from the list the test prepared; nobody is there to click.
    const char* answers = std::getenv("PAPYRA_TEST_DIALOG_ANSWERS");
    if (answers == nullptr || *answers == '\0') return make_error("PAPYRA_TEST_DIALOG_ANSWERS names no file");
    auto dialogs = shell::PresetDialogs::from_file(answers);
    if (!dialogs) return make_error(dialogs.error());

    router.add_service("app", std::make_unique<services::AppService>());
    router.add_service("path", std::make_unique<services::PathService>());
    auto event_service = std::make_unique<services::EventService>(callbacks);
    events = event_service.get();
    router.add_service("event", std::move(event_service));
    // The opener is left out: a test must never start the user's applications.
    router.add_service("dialog", std::make_unique<services::DialogService>(std::move(dialogs).value()));
    router.add_service("fs", std::make_unique<services::FsService>());
    router.add_service("sql", std::make_unique<services::SqlService>(
                                  services::SqlService::MigrationMap{{"sqlite:papyra.db", schema_migrations()}}));
    return {};
}

}  // namespace papyra::testing
