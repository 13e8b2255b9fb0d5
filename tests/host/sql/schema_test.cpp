/*
 * Checks the tables that the default migrations create, by running plain SQL through the service
 * on a fresh database. Covered are the column defaults and indexes of pages, what happens to child
 * pages when their parent is deleted, and the rule that app_auth holds a single row.
 */
#include <string>

#include <gtest/gtest.h>

#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using nlohmann::json;

class SqlSchemaTest : public SqlServiceTest {
protected:
    void SetUp() override {
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
    }
};

TEST_F(SqlSchemaTest, NewPageTakesTheColumnDefaults) {
    // $2 appears twice and takes the same value both times, so 5 ends up in created_at and in
    // updated_at.
    execute("INSERT INTO pages (id, created_at, updated_at) VALUES ($1, $2, $2)", {"p", 5});
    EXPECT_EQ(select("SELECT * FROM pages"), json::parse(R"([{
        "id": "p", "title": "", "content": "{\"type\":\"doc\",\"content\":[{\"type\":\"paragraph\"}]}",
        "parent_id": null, "sort_order": 0, "created_at": 5, "updated_at": 5,
        "is_pinned": 0, "icon": null, "cover": null}])"));
    EXPECT_EQ(select("SELECT name FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_pages_%' ORDER BY name"),
              json::parse(R"([{"name":"idx_pages_parent"},{"name":"idx_pages_sort"}])"));
}

TEST_F(SqlSchemaTest, DeletingAParentLeavesItsChildrenAtTopLevel) {
    execute("INSERT INTO pages (id, parent_id, created_at, updated_at) VALUES ('parent', NULL, 1, 1)");
    execute("INSERT INTO pages (id, parent_id, created_at, updated_at) VALUES ('child', 'parent', 1, 1)");
    // The child's parent_id becomes NULL through the foreign key, which SQLite acts on only while
    // enforcement is switched on for the connection. Without it the child would keep 'parent'.
    execute("DELETE FROM pages WHERE id = 'parent'");
    EXPECT_EQ(select("SELECT id, parent_id FROM pages"), json::parse(R"([{"id":"child","parent_id":null}])"));
}

TEST_F(SqlSchemaTest, AppAuthHoldsOneRowWithIdOne) {
    const std::string insert =
        "INSERT INTO app_auth (id, username, password_hash, password_salt, updated_at) VALUES ($1, 'u', 'h', 's', 1)";
    execute(insert, json::array({1}));
    struct Case {
        json id;
        const char* error;
    };
    // These run against the row with id 1 inserted above. SQLite passes a CHECK that evaluates to
    // NULL, so the refusal of null means a generated id, 2 after the existing 1, was checked in
    // its place.
    const Case cases[] = {
        {1, "UNIQUE constraint failed: app_auth.id"},
        {2, "CHECK constraint failed: id = 1"},
        {nullptr, "CHECK constraint failed: id = 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id.dump());
        EXPECT_EQ(call_error("execute", {{"db", kUrl}, {"query", insert}, {"values", json::array({c.id})}}), c.error);
    }
    EXPECT_EQ(select("SELECT id FROM app_auth"), json::parse(R"([{"id":1}])"));
}

}  // namespace
}  // namespace papyra::sql_test
