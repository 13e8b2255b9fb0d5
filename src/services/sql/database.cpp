// Statements are prepared one at a time from the front of the query text;
// SQLite hands back where the next one starts, so a script of several
// statements needs no splitting of our own.
#include "services/sql/database.hpp"

#include <climits>
#include <utility>

#include "services/sql/parameter_binding.hpp"

namespace papyra::services::sql {
namespace {

struct Prepared {
    StatementHandle statement;  // empty for a stretch of blanks or comments
    const char* rest = nullptr;
};

Result<Prepared> prepare_next(sqlite3* connection, const char* begin, const char* end) {
    if (end - begin > INT_MAX) return make_error(sqlite3_errstr(SQLITE_TOOBIG));
    sqlite3_stmt* raw = nullptr;
    const char* rest = nullptr;
    const int code = sqlite3_prepare_v2(connection, begin, static_cast<int>(end - begin), &raw, &rest);
    StatementHandle statement(raw);
    if (code != SQLITE_OK) return make_error(sqlite3_errmsg(connection));
    return Prepared{std::move(statement), rest};
}

}  // namespace

Database::Database(ConnectionHandle connection) : connection_(std::move(connection)) {}

Result<Database> Database::open(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // SQLite returns a handle even when opening fails; it carries the message.
    ConnectionHandle connection(raw);
    if (code != SQLITE_OK) return make_error(connection ? sqlite3_errmsg(connection.get()) : sqlite3_errstr(code));
    sqlite3_busy_timeout(connection.get(), kBusyTimeoutMs);
    Database database(std::move(connection));
    // The whole page list is sorted on every start: a 64 MiB page cache and
    // temporary tables in memory keep a sort of tens of thousands of pages
    // off the disk. These are the host's settings, not the page's SQL.
    auto configured = database.execute(
        "PRAGMA foreign_keys = ON; PRAGMA cache_size = -65536; PRAGMA temp_store = MEMORY", nlohmann::json::array());
    if (!configured) return make_error(configured.error());
    return database;
}

Result<ExecuteOutcome> Database::execute(const std::string& query, const nlohmann::json& values) {
    sqlite3* connection = connection_.get();
    std::int64_t rows_affected = 0;
    const char* begin = query.data();
    const char* const end = begin + query.size();
    while (begin < end) {
        auto prepared = prepare_next(connection, begin, end);
        if (!prepared) return make_error(prepared.error());
        begin = prepared->rest;
        sqlite3_stmt* statement = prepared->statement.get();
        if (statement == nullptr) continue;
        if (auto bound = bind_parameters(statement, values); !bound) return make_error(bound.error());
        const auto total_before = sqlite3_total_changes64(connection);
        int code = SQLITE_ROW;
        while (code == SQLITE_ROW) code = sqlite3_step(statement);
        if (code != SQLITE_DONE) return make_error(sqlite3_errmsg(connection));
        // sqlite3_changes keeps the count of the last INSERT, UPDATE or DELETE,
        // so a statement that changed nothing (CREATE, PRAGMA) must add 0.
        if (sqlite3_total_changes64(connection) != total_before) rows_affected += sqlite3_changes64(connection);
    }
    return ExecuteOutcome{rows_affected, sqlite3_last_insert_rowid(connection)};
}

Result<ipc::JsonArrayText> Database::select_text(const std::string& query, const nlohmann::json& values,
                                                 RowWriter::PieceSink full_piece) {
    sqlite3* connection = connection_.get();
    const char* begin = query.data();
    const char* const end = begin + query.size();
    StatementHandle statement;
    while (!statement && begin < end) {
        auto prepared = prepare_next(connection, begin, end);
        if (!prepared) return make_error(prepared.error());
        begin = prepared->rest;
        statement = std::move(prepared->statement);
    }
    if (!statement) return ipc::JsonArrayText{};
    if (auto bound = bind_parameters(statement.get(), values); !bound) return make_error(bound.error());
    RowWriter rows(statement.get(), std::move(full_piece));
    int code = sqlite3_step(statement.get());
    for (; code == SQLITE_ROW; code = sqlite3_step(statement.get())) {
        if (!rows.add_current_row()) return make_error(kNotWanted);
    }
    if (code != SQLITE_DONE) return make_error(sqlite3_errmsg(connection));
    return std::move(rows).finish();
}

Result<nlohmann::json> Database::select(const std::string& query, const nlohmann::json& values) {
    auto rows = select_text(query, values);
    if (!rows) return make_error(rows.error());
    return nlohmann::json::parse(rows->joined());
}

void Database::release_memory() { sqlite3_db_release_memory(connection_.get()); }

bool Database::in_transaction() const { return sqlite3_get_autocommit(connection_.get()) == 0; }

void Database::interrupt() const { sqlite3_interrupt(connection_.get()); }

}  // namespace papyra::services::sql
