// The current result row of a statement as the page receives it.
#pragma once

#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace papyra::services::sql {

// An object keyed by column name: INTEGER and REAL → numbers, TEXT → string,
// NULL → null, BLOB → array of byte values.
nlohmann::json row_json(sqlite3_stmt* statement);

}  // namespace papyra::services::sql
