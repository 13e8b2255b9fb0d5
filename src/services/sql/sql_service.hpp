// The SQL service: SQLite databases named by "sqlite:" URLs, reachable from
// the page as "plugin:sql|load", "execute", "select" and "close". A
// statement may also come over the byte channel, with a long text as the
// request's body (see byte_channel_arguments).
//
// Each open database has exactly one connection and one worker thread, and
// every statement for it runs on that thread in arrival order. Loading an
// open database again keeps using that connection: a second connection would
// let a statement sent later overtake one still queued on the first.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ipc/service.hpp"
#include "services/sql/schema_migration.hpp"

namespace papyra::services {

namespace sql {
class ConnectionWorker;
}

class SqlService final : public ipc::Service {
public:
    // Database URL → the migrations to bring it up to date when first opened.
    using MigrationMap = std::map<std::string, std::vector<SchemaMigration>>;

    explicit SqlService(MigrationMap migrations);
    ~SqlService() override;

    SqlService(const SqlService&) = delete;
    SqlService& operator=(const SqlService&) = delete;

    // Opens and migrates every database of the "preload" list of the "sql"
    // settings before returning.
    Result<void> setup(const ipc::ServiceEnvironment& environment) override;

    void handle(ipc::InvokeRequest request, ipc::Responder respond) override;

private:
    Result<void> load(const std::string& url);
    void run_statement(ipc::InvokeRequest& request, ipc::Responder respond);
    void close(const nlohmann::json& args, ipc::Responder respond);

    std::optional<std::filesystem::path> config_folder_;
    std::mutex mutex_;  // guards the two maps; held while a database opens
    MigrationMap pending_migrations_;
    std::map<std::string, std::unique_ptr<sql::ConnectionWorker>> connections_;
};

}  // namespace papyra::services
