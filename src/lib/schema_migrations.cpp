#include "lib/schema_migrations.hpp"

namespace papyra {
namespace {

// Byte for byte, indentation included: a changed byte changes the digest and
// every existing database would refuse to open.

constexpr const char* kCreatePagesTable = R"sql(CREATE TABLE IF NOT EXISTS pages (
            id TEXT PRIMARY KEY NOT NULL,
            title TEXT NOT NULL DEFAULT '',
            content TEXT NOT NULL DEFAULT '{"type":"doc","content":[{"type":"paragraph"}]}',
            parent_id TEXT,
            sort_order INTEGER NOT NULL DEFAULT 0,
            created_at INTEGER NOT NULL,
            updated_at INTEGER NOT NULL,
            FOREIGN KEY (parent_id) REFERENCES pages(id) ON DELETE SET NULL
        );
        CREATE INDEX IF NOT EXISTS idx_pages_parent ON pages(parent_id);
        CREATE INDEX IF NOT EXISTS idx_pages_sort ON pages(parent_id, sort_order);)sql";

constexpr const char* kAddIsPinned = R"sql(ALTER TABLE pages ADD COLUMN is_pinned INTEGER NOT NULL DEFAULT 0;)sql";

constexpr const char* kAddIconAndCover = R"sql(ALTER TABLE pages ADD COLUMN icon TEXT;
            ALTER TABLE pages ADD COLUMN cover TEXT;)sql";

constexpr const char* kCreateAppAuth = R"sql(CREATE TABLE IF NOT EXISTS app_auth (
            id INTEGER PRIMARY KEY CHECK (id = 1),
            username TEXT NOT NULL,
            password_hash TEXT NOT NULL,
            password_salt TEXT NOT NULL,
            updated_at INTEGER NOT NULL
        );)sql";

}  // namespace

std::vector<SchemaMigration> schema_migrations() {
    return {
        {1, "create_pages_table", kCreatePagesTable, MigrationKind::Apply},
        {2, "add_is_pinned", kAddIsPinned, MigrationKind::Apply},
        {3, "add_icon_and_cover", kAddIconAndCover, MigrationKind::Apply},
        {4, "create_app_auth", kCreateAppAuth, MigrationKind::Apply},
    };
}

}  // namespace papyra
