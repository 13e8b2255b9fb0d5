// Brings a database up to date with a list of migrations.
//
// The database keeps a record table with one row per applied migration and
// the SHA-384 digest of its text. Before anything is applied the record is
// checked against the list: a half-applied row, a recorded version the list
// no longer has, or a recorded text that has since changed stops the run with
// nothing touched. Each missing migration then runs in its own transaction
// together with its record row, so it either commits whole or leaves nothing;
// its running time is written afterwards, outside that transaction.
#pragma once

#include <vector>

#include "core/result.hpp"
#include "services/sql/database.hpp"
#include "services/sql/schema_migration.hpp"

namespace papyra::services::sql {

Result<void> run_migrations(Database& database, const std::vector<SchemaMigration>& migrations);

}  // namespace papyra::services::sql
