#include "headless_services.hpp"

#include <map>
#include <memory>

#include "lib/schema_migrations.hpp"
#include "services/app/app_service.hpp"
#include "services/sql/sql_service.hpp"

namespace papyra::testing {

void add_headless_services(ipc::Router& router, ipc::PageCallbacks& callbacks) {
    (void)callbacks;
    router.add_service("app", std::make_unique<services::AppService>());
    router.add_service("sql", std::make_unique<services::SqlService>(
                                  services::SqlService::MigrationMap{{"sqlite:papyra.db", schema_migrations()}}));
}

}  // namespace papyra::testing
