/*
 * Checks how schema migrations are applied, recorded and refused when the service opens a
 * database. The tests start the service with a chosen migration list, destroy it, and then read or
 * alter the database file through a separate SQLite connection. Comparing snapshots taken before
 * and after a start shows whether it touched the schema or the record table. The remaining tests
 * fix the checksum algorithm and the error texts for databases that cannot be opened.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/sql/migration_checksum.hpp"
#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// installed_on and execution_time are included so that a row written anew differs even when its
// version and checksum are the same. The checksum goes through hex() because inspect reads columns
// as C strings, which would end at a zero byte.
std::string record_query() {
    return std::string("SELECT version, description, installed_on, success, hex(checksum), execution_time FROM ") +
           kRecordTable + " ORDER BY version";
}

// Everything a failed start must leave as it was: the schema and the record.
Rows snapshot(const std::filesystem::path& file) {
    // Sorting by name gives a fixed order, so two snapshots can be compared directly. Schema rows
    // have three columns and the record rows appended after them have six.
    auto rows = inspect(file, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    for (auto& row : inspect(file, record_query())) rows.push_back(row);
    return rows;
}

std::string hex_checksum(const std::string& sql) {
    const auto digest = services::sql::migration_checksum(sql);
    std::string text;
    for (const auto byte : *digest) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        // The high half of the byte goes first and the digits are upper case, to match SQLite's
        // hex(): the byte 0xCB becomes "CB".
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xF];
    }
    return text;
}

// Databases already hold these digests: the checksum must stay SHA-384.
TEST(MigrationChecksum, IsSha384OfTheText) {
    EXPECT_EQ(hex_checksum("abc"),
              "CB00753F45A35E8BB5A03D699AC65007272C32AB0EDED1631A8B605A43FF5BED"
              "8086072BA1E7CC2358BAECA134C825A7");
    EXPECT_EQ(hex_checksum(""),
              "38B060A751AC96384CD9327EB1B1E36A21FDB71114BE07434C0CC7BF63F6E1DA"
              "274EDEBFE76F65FBD51AD2F14898B95B");
}

using SqlMigrationTest = SqlServiceTest;

TEST_F(SqlMigrationTest, NewDatabaseCreatesFolderFileAndRecordsAllFour) {
    // Guards the premise: SetUp creates just the parent folder, so the configuration folder found
    // later must come from start().
    ASSERT_FALSE(std::filesystem::exists(config_folder()));
    const auto started = start();
    ASSERT_TRUE(started.ok()) << started.error();
    EXPECT_TRUE(std::filesystem::is_regular_file(database_file()));

    const auto record = inspect(database_file(),
                                std::string("SELECT version, description, success, length(checksum), "
                                            "typeof(checksum), hex(checksum), execution_time >= 0 FROM ") +
                                    kRecordTable + " ORDER BY version");
    const auto migrations = schema_migrations();
    ASSERT_EQ(record.size(), migrations.size());
    for (std::size_t i = 0; i < record.size(); ++i) {
        const auto& m = migrations[i];
        // inspect returns text, so numbers are compared as strings. "48" is the digest length in
        // bytes, and the last "1" is the result of execution_time >= 0, since the time itself
        // varies.
        EXPECT_EQ(record[i], (std::vector<std::string>{std::to_string(m.version), m.description, "1", "48", "blob",
                                                       hex_checksum(m.sql), "1"}));
    }
    // The record rows alone would not prove that the SQL ran, so two of the tables it creates are
    // looked up as well.
    EXPECT_EQ(inspect(database_file(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name IN "
                                       "('pages', 'app_auth') ORDER BY name"),
              (Rows{{"app_auth"}, {"pages"}}));
}

TEST_F(SqlMigrationTest, SecondStartAppliesNothing) {
    ASSERT_TRUE(start().ok());
    service_.reset();
    const auto before = snapshot(database_file());
    const auto again = start();
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_EQ(snapshot(database_file()), before);
}

TEST_F(SqlMigrationTest, OnlyMissingMigrationsRunOnAnOlderDatabase) {
    auto first_three = schema_migrations();
    // Dropping the last entry leaves a database that is one migration behind the full list used by
    // the second start.
    first_three.pop_back();
    ASSERT_TRUE(start(first_three).ok());
    execute("INSERT INTO pages (id, created_at, updated_at) VALUES ('kept', 1, 1)");
    service_.reset();

    ASSERT_TRUE(start().ok());
    EXPECT_EQ(inspect(database_file(), std::string("SELECT count(*) FROM ") + kRecordTable), (Rows{{"4"}}));
    // The row written under the shorter list must still be there, which it would not be if the
    // file had been created afresh.
    EXPECT_EQ(select("SELECT id FROM pages"), nlohmann::json::parse(R"([{"id":"kept"}])"));
    EXPECT_EQ(select("SELECT count(*) AS n FROM app_auth"), nlohmann::json::parse(R"([{"n":0}])"));
}

// A database migrated to version 1 is tampered with, then started with all
// four: the start fails and neither the schema nor the record changes.
TEST_F(SqlMigrationTest, RecordThatDisagreesWithTheListRefusesTheStart) {
    const auto migrations = schema_migrations();
    auto modified = migrations[0].sql;
    // Doubles the first space, and one extra byte is enough for a different digest. The text must
    // contain a space, because insert throws std::out_of_range when find returns npos.
    modified.insert(modified.find(' '), " ");
    struct Case {
        const char* name;
        std::string tamper;
        std::string error;
    };
    const Case cases[] = {
        {"modified text",
         std::string("UPDATE ") + kRecordTable + " SET checksum = X'" + hex_checksum(modified) + "' WHERE version = 1",
         "migration 1 was previously applied but has been modified"},
        {"unknown version",
         std::string("INSERT INTO ") + kRecordTable +
             " (version, description, success, checksum, execution_time) VALUES (5, 'later', TRUE, X'00', 1)",
         "migration 5 was previously applied but is missing in the resolved migrations"},
        {"half applied", std::string("UPDATE ") + kRecordTable + " SET success = FALSE WHERE version = 1",
         "migration 1 is partially applied; the database needs repair"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins without a database, so tampering from one case cannot leak into the
        // next. The service was reset at the end of the previous round, so it no longer holds the
        // file being removed.
        std::filesystem::remove_all(config_folder());
        ASSERT_TRUE(start({migrations[0]}).ok());
        service_.reset();
        run_script(database_file(), c.tamper);
        const auto before = snapshot(database_file());

        // The full list leaves versions 2 to 4 pending behind the bad record. The unchanged
        // snapshot below therefore shows that the record is checked before any pending migration
        // is applied.
        const auto started = start(migrations);
        ASSERT_FALSE(started.ok());
        EXPECT_EQ(started.error(), c.error);
        service_.reset();
        EXPECT_EQ(snapshot(database_file()), before);
    }
}

TEST_F(SqlMigrationTest, FailingMigrationLeavesNeitherSchemaChangeNorRecordRow) {
    auto migrations = schema_migrations();
    migrations.resize(1);
    // The first statement is valid and the second fails, so the table extra exists for a moment
    // and has to be undone together with the failure.
    migrations.push_back({2, "broken", "CREATE TABLE extra (x INTEGER);\nINSERT INTO nope VALUES (1);",
                          MigrationKind::Apply});
    const auto started = start(migrations);
    ASSERT_FALSE(started.ok());
    EXPECT_EQ(started.error(), "migration 2 failed: no such table: nope");
    service_.reset();
    EXPECT_EQ(inspect(database_file(), "SELECT name FROM sqlite_master WHERE name = 'extra'"), Rows{});
    // Version 1 stays recorded: a failure takes back its own migration, not the ones completed
    // before it.
    EXPECT_EQ(inspect(database_file(), std::string("SELECT version FROM ") + kRecordTable), (Rows{{"1"}}));
}

TEST_F(SqlMigrationTest, FailedLoadIsNotFollowedByOneThatSkipsTheMigrations) {
    std::vector<SchemaMigration> broken{{1, "broken", "INSERT INTO nope VALUES (1);", MigrationKind::Apply}};
    // With an empty preload list start() opens no database, so it succeeds despite the broken
    // migration, and the first load is what runs into it.
    ASSERT_TRUE(start(broken, nlohmann::json::array()).ok());
    // The second attempt matters most: had the failed load left the database registered as open,
    // this one would answer the URL instead of the error.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(call_error("load", {{"db", kUrl}}), "migration 1 failed: no such table: nope");
}

TEST_F(SqlMigrationTest, RevertMigrationsNeverRun) {
    auto migrations = schema_migrations();
    // If this entry ran, the select on pages would fail with a missing table; if it were merely
    // recorded, max(version) would be 5.
    migrations.push_back({5, "drop_pages", "DROP TABLE pages;", MigrationKind::Revert});
    ASSERT_TRUE(start(migrations).ok());
    EXPECT_EQ(select("SELECT count(*) AS n FROM pages"), nlohmann::json::parse(R"([{"n":0}])"));
    EXPECT_EQ(inspect(database_file(), std::string("SELECT max(version) FROM ") + kRecordTable), (Rows{{"4"}}));
}

TEST_F(SqlMigrationTest, StartFailsWhereTheDatabaseCannotBeOpened) {
    const auto blocker = root_ / "not-a-folder";
    const auto outside = root_ / "outside.db";
    struct Case {
        const char* name;
        bool without_config_folder;
        bool config_home_is_a_file;
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"no config folder", true, false, kUrl, "No App config path was found!"},
        {"folder not creatable", false, true, kUrl, "Couldn't create app config dir"},
        {"no colon", false, false, "papyra.db", "Couldn't parse the connection string for DB!"},
        {"absolute name", false, false, "sqlite:" + outside.string(), "Couldn't parse the connection string for DB!"},
        {"name leading out", false, false, "sqlite:../outside.db", "Couldn't parse the connection string for DB!"},
        {"empty name", false, false, "sqlite:", "Couldn't parse the connection string for DB!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set again for each case because the previous one may have removed the variable or
        // pointed it at the blocker file.
        setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
        if (c.without_config_folder) {
            // Both variables have to go, since by the XDG convention the configuration folder
            // falls back to one under HOME. HOME stays unset for the later cases, which do not
            // need it, until TearDown restores it.
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("HOME");
        }
        if (c.config_home_is_a_file) {
            // An ordinary file stands where the parent folder should be, so no folder can be
            // created beneath it.
            std::FILE* file = std::fopen(blocker.c_str(), "w");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
            setenv("XDG_CONFIG_HOME", blocker.c_str(), 1);
        }
        const auto started = start(schema_migrations(), nlohmann::json::array({c.url}));
        ASSERT_FALSE(started.ok());
        EXPECT_EQ(started.error(), c.error);
    }
    // Two cases aim at this one file: the absolute name directly, and "../outside.db" because one
    // step up from the configuration folder is root_.
    EXPECT_FALSE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace papyra::sql_test
