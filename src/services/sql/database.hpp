// One open SQLite connection and the two ways the page uses it. Not
// thread-safe: each connection belongs to one worker at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "services/sql/row_writer.hpp"
#include "services/sql/sqlite_handles.hpp"

namespace papyra::services::sql {

struct ExecuteOutcome {
    std::int64_t rows_affected = 0;
    std::int64_t last_insert_id = 0;
};

class Database {
public:
    // Creates the file when it does not exist; foreign keys are enforced. A
    // statement that meets another connection's lock waits up to
    // kBusyTimeoutMs for it instead of failing with "database is locked".
    static Result<Database> open(const std::filesystem::path& file);

    static constexpr int kBusyTimeoutMs = 5000;

    // Runs every statement of `query` in order, each bound to `values`;
    // stops at the first failure, leaving the earlier statements' effects.
    Result<ExecuteOutcome> execute(const std::string& query, const nlohmann::json& values);

    // The rows of the first statement of `query` as the text of an array of
    // objects. With `full_piece`, each full piece goes there as soon as it is
    // written (RowWriter) and the result holds the rest; the statement stops
    // with kNotWanted when the sink wants no more.
    Result<ipc::JsonArrayText> select_text(const std::string& query, const nlohmann::json& values,
                                           RowWriter::PieceSink full_piece = {});
    static constexpr char kNotWanted[] = "the rows are no longer wanted";

    // The same rows as a document, for the host's own small queries.
    Result<nlohmann::json> select(const std::string& query, const nlohmann::json& values);

    // Gives the page cache back, e.g. after the whole page list was read.
    void release_memory();

    bool in_transaction() const;

    // Makes the statement now running fail with "interrupted". Unlike
    // everything else here, safe from any thread while the connection is open.
    void interrupt() const;

private:
    explicit Database(ConnectionHandle connection);

    ConnectionHandle connection_;
};

}  // namespace papyra::services::sql
