#include "lib/host_services.hpp"

#include <utility>

#include "context/app_settings.hpp"
#include "lib/schema_migrations.hpp"
#include "services/app/app_service.hpp"
#include "services/archive/archive_service.hpp"
#include "services/dialog/dialog_service.hpp"
#include "services/event/event_service.hpp"
#include "services/fs/fs_service.hpp"
#include "services/opener/opener_service.hpp"
#include "services/path/path_service.hpp"
#include "services/sql/sql_service.hpp"
#include "services/stored_files/stored_files_service.hpp"
#include "services/window/window_service.hpp"

namespace papyra {

services::EventEmitter& register_host_services(ipc::Router& router, HostServiceParts parts) {
    router.add_service("app", std::make_unique<services::AppService>());
    router.add_service("path", std::make_unique<services::PathService>());
    auto events = std::make_unique<services::EventService>(parts.page_callbacks);
    auto& emitter = *events;
    router.add_service("event", std::move(events));
    if (parts.window) router.add_service("window", std::make_unique<services::WindowService>(std::move(parts.window)));
    if (parts.launcher) {
        router.add_service("opener", std::make_unique<services::OpenerService>(std::move(parts.launcher)));
    }
    router.add_service("dialog", std::make_unique<services::DialogService>(std::move(parts.dialogs)));
    router.add_service("fs", std::make_unique<services::FsService>());
    router.add_service("archive", std::make_unique<services::ArchiveService>());
    router.add_service("sql", std::make_unique<services::SqlService>(
                                  services::SqlService::MigrationMap{{kDatabaseUrl, schema_migrations()}}));
    router.add_service("stored-files", std::make_unique<services::StoredFilesService>(parts.handed_files));
    return emitter;
}

}  // namespace papyra
