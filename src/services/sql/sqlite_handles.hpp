// Owning handles for SQLite's connection and statement objects, so that no
// path (an error return, an exception, a closed service) leaks either one.
#pragma once

#include <memory>

#include <sqlite3.h>

namespace papyra::services::sql {

struct ConnectionCloser {
    // close_v2 defers the close until the last statement is finalised.
    void operator()(sqlite3* connection) const { sqlite3_close_v2(connection); }
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

}  // namespace papyra::services::sql
