// One step of a database's schema as the SQL service applies it.
#pragma once

#include <cstdint>
#include <string>

namespace papyra {

enum class MigrationKind { Apply, Revert };

struct SchemaMigration {
    std::int64_t version = 0;
    std::string description;
    std::string sql;
    MigrationKind kind = MigrationKind::Apply;
};

}  // namespace papyra
