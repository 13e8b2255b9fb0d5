/*
 * Applies the listed migrations that the database has no record of. run_migrations() makes sure
 * the record table exists, loads it through read_record(), refuses a recorded version that the
 * list lacks, then walks the list in its given order, without sorting by version. Each entry of
 * kind Apply is either compared with its recorded checksum or passed to apply(), and the first
 * error ends the run.
 */
#include "services/sql/migration_runner.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "services/sql/migration_checksum.hpp"

namespace papyra::services::sql {
namespace {

using nlohmann::json;

constexpr const char* kCreateRecordTable = R"sql(CREATE TABLE IF NOT EXISTS _papyra_migrations (
    version BIGINT PRIMARY KEY,
    description TEXT NOT NULL,
    installed_on TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
    success BOOLEAN NOT NULL,
    checksum BLOB NOT NULL,
    execution_time BIGINT NOT NULL
))sql";

Error migration_error(std::int64_t version, std::string_view what) {
    return make_error("migration " + std::to_string(version) + " " + std::string(what));
}

// Recorded version → recorded checksum (an array of byte values).
Result<std::map<std::int64_t, json>> read_record(Database& database) {
    // Looked at before the record is loaded, so one unsuccessful row stops the run whatever the
    // list holds. apply() itself inserts only TRUE.
    auto partial = database.select(
        "SELECT version FROM _papyra_migrations WHERE NOT success ORDER BY version LIMIT 1", json::array());
    if (!partial) return make_error(partial.error());
    if (!partial->empty()) {
        const auto& version = partial->front()["version"];
        return make_error("migration " + version.dump() + " is partially applied; the database needs repair");
    }
    auto rows = database.select("SELECT version, checksum FROM _papyra_migrations ORDER BY version", json::array());
    if (!rows) return make_error(rows.error());
    std::map<std::int64_t, json> record;
    for (const auto& row : *rows) {
        // SQLite does not hold a BIGINT key to integers, so the type is tested before get()
        // converts it.
        if (!row["version"].is_number_integer())
            return make_error("the migration record holds a version that is not a number");
        record.emplace(row["version"].get<std::int64_t>(), row["checksum"]);
    }
    return record;
}

// Each step runs only if the one before it succeeded, so `step` ends up holding the first failure.
// The record row is inserted before COMMIT, which ties it to the migration's own changes: neither
// is kept without the other.
Result<void> apply(Database& database, const SchemaMigration& migration, const std::vector<std::uint8_t>& checksum) {
    const auto started = std::chrono::steady_clock::now();
    auto step = database.execute("BEGIN", json::array());
    if (step) step = database.execute(migration.sql, json::array());
    // json::binary makes the digest bind as a BLOB; a plain array would be stored as JSON text.
    // The time of -1 stands until the UPDATE below replaces it.
    if (step)
        step = database.execute(
            "INSERT INTO _papyra_migrations (version, description, success, checksum, execution_time) "
            "VALUES ($1, $2, TRUE, $3, -1)",
            json::array({migration.version, migration.description, json::binary(checksum)}));
    if (step) step = database.execute("COMMIT", json::array());
    if (!step) {
        // No transaction is open if BEGIN failed or SQLite has already rolled back by itself. The
        // result of ROLLBACK is dropped so that the message still tells the original error.
        if (database.in_transaction()) (void)database.execute("ROLLBACK", json::array());
        return migration_error(migration.version, "failed: " + step.error());
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - started);
    // The migration is already committed here. If this UPDATE fails the run reports an error, yet
    // the next run finds the version recorded and does not apply it again.
    auto timed = database.execute("UPDATE _papyra_migrations SET execution_time = $1 WHERE version = $2",
                                  json::array({static_cast<std::int64_t>(elapsed.count()), migration.version}));
    if (!timed) return make_error(timed.error());
    return {};
}

}  // namespace

Result<void> run_migrations(Database& database, const std::vector<SchemaMigration>& migrations) {
    if (auto created = database.execute(kCreateRecordTable, json::array()); !created)
        return make_error(created.error());
    auto record = read_record(database);
    if (!record) return make_error(record.error());

    for (const auto& [version, checksum] : *record) {
        const bool listed = std::any_of(migrations.begin(), migrations.end(), [version = version](const auto& m) {
            return m.kind == MigrationKind::Apply && m.version == version;
        });
        if (!listed)
            return migration_error(version, "was previously applied but is missing in the resolved migrations");
    }

    // `record` is not extended during the loop, so a new version listed twice reaches apply()
    // twice; the second INSERT then breaks the primary key and is rolled back.
    for (const auto& migration : migrations) {
        if (migration.kind != MigrationKind::Apply) continue;
        auto checksum = migration_checksum(migration.sql);
        if (!checksum) return make_error(checksum.error());
        const auto recorded = record->find(migration.version);
        if (recorded == record->end()) {
            if (auto applied = apply(database, migration, *checksum); !applied) return applied;
            continue;
        }
        // json() of a byte vector is an array of numbers, the same form in which read_record()
        // holds the checksum.
        if (recorded->second != json(*checksum))
            return migration_error(migration.version, "was previously applied but has been modified");
    }
    return {};
}

}  // namespace papyra::services::sql
