// The schema of the page database as the ordered migrations the SQL service
// applies. Their texts are part of the on-disk format: the service keeps a
// digest of each applied text and refuses a database whose digest differs.
#pragma once

#include <vector>

#include "services/sql/schema_migration.hpp"

namespace papyra {

// Versions 1 to 4 in ascending order, all of the apply kind.
std::vector<SchemaMigration> schema_migrations();

}  // namespace papyra
