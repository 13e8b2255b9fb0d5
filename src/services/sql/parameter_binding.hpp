// Binds the page's positional values to a prepared statement.
//
// The page writes parameters as $1 … $n. SQLite numbers parameters in the
// order they first appear, so "$2 … $1" would swap the values if they were
// bound by position; each value is therefore bound to the parameter named
// "$<its position>", wherever and however often it occurs. A value whose
// parameter the statement does not use is skipped (a script's statements
// each use some of the values); a parameter without a value stays NULL.
#pragma once

#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "core/result.hpp"

namespace papyra::services::sql {

// JSON null → NULL, booleans → 0/1, integers → 64-bit integers, other
// numbers → REAL, strings → TEXT, binary → BLOB, arrays and objects → their
// JSON text. `values` must be an array.
Result<void> bind_parameters(sqlite3_stmt* statement, const nlohmann::json& values);

}  // namespace papyra::services::sql
