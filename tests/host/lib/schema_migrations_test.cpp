/*
 * Holds schema_migrations() to a fixed table of four entries, compared position by position, so
 * order counts as well as content. Each SQL text is checked by its length and by its digest from
 * migration_checksum, which the hex helper turns into lowercase text for the comparison. A changed
 * text, a reordered list or an added migration fails here until the table agrees.
 */
#include "lib/schema_migrations.hpp"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "services/sql/migration_checksum.hpp"

namespace papyra {
namespace {

std::string hex(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    for (const auto byte : bytes) {
        // Two digits and the null that snprintf appends. The fixed width keeps leading zeros, so
        // byte 10 becomes "0a" and 48 bytes give 96 characters.
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

// Every recorded database holds these digests; they were computed from the
// migration texts independently of this code.
TEST(SchemaMigrations, TextsAreExactlyTheRecordedOnes) {
    struct Expected {
        std::int64_t version;
        const char* description;
        std::size_t length;
        const char* sha384;
    };
    const Expected expected[] = {
        {1, "create_pages_table", 617,
         "b636665cfa2cb82b1b08524ae3181ff8952361de305dd4515f71321fbd6f6a081d09adbd6a3241e303b4dd15da19ad14"},
        {2, "add_is_pinned", 66,
         "354c6d513330c9ca6d8b1657bdcfe06e406dd269d613c92dc32e5743ddd65df39dc675fea30e9e10ebce953554d88da7"},
        {3, "add_icon_and_cover", 92,
         "96084c1ceb848758fbc235fa0c1e44acc017902cf9d8260ceec554c0c1dedffaa1f0df3346c78affcce9a54e2215bae8"},
        {4, "create_app_auth", 257,
         "c7a11f2518f3397a76d03fbdf3d5bc0d3f73d56b7674119b4ee8b7265746890903ddd499db2b35fbffe7322f557d9473"},
    };
    const auto migrations = schema_migrations();
    // Ends the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(migrations.size(), std::size(expected));
    for (std::size_t i = 0; i < migrations.size(); ++i) {
        const auto& migration = migrations[i];
        SCOPED_TRACE(migration.description);
        EXPECT_EQ(migration.version, expected[i].version);
        EXPECT_EQ(migration.description, expected[i].description);
        EXPECT_EQ(migration.kind, MigrationKind::Apply);
        EXPECT_EQ(migration.sql.size(), expected[i].length);
        const auto digest = services::sql::migration_checksum(migration.sql);
        ASSERT_TRUE(digest.ok());
        EXPECT_EQ(digest->size(), 48u);
        EXPECT_EQ(hex(*digest), expected[i].sha384);

        // One space more anywhere is a different migration.
        auto widened = migration.sql;
        // Relies on the text holding a space: find would otherwise give npos and insert would
        // throw.
        widened.insert(widened.find(' '), " ");
        EXPECT_NE(*services::sql::migration_checksum(widened), *digest);
    }
}

}  // namespace
}  // namespace papyra
