/*
 * Checks what execute and select do with SQL text and values: parameter binding, type conversion
 * in both directions, the counts execute returns, error texts, and the order and shared connection
 * of successive calls. Most tests create their own table and then compare whole replies, so a
 * changed reply shape fails as well as a wrong value. The ordering test queues its calls with send
 * before waiting for any of them, while the others wait for each call in turn.
 */
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using nlohmann::json;

class SqlStatementTest : public SqlServiceTest {
protected:
    void SetUp() override {
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
    }

    // Builds complete arguments for send and call_error, which, unlike the execute and select
    // helpers, do not add the database URL themselves.
    json request(const std::string& query, json values = json::array()) {
        return {{"db", kUrl}, {"query", query}, {"values", std::move(values)}};
    }
};

TEST_F(SqlStatementTest, ParametersBindByTheirNumberWhereverTheyStand) {
    execute("CREATE TABLE t (a, b)");
    // SQLite treats $1 as a name and numbers such names by first appearance, so $2 has index 1
    // here. Binding the values by that index would store "first" in b instead of a.
    execute("INSERT INTO t (b, a) VALUES ($2, $1)", {"first", "second"});
    EXPECT_EQ(select("SELECT a, b FROM t"), json::parse(R"([{"a":"first","b":"second"}])"));
    EXPECT_EQ(select("SELECT $2 || $1 AS joined, $1 AS again FROM t WHERE a = $1", {"first", "x"}),
              json::parse(R"([{"joined":"xfirst","again":"first"}])"));
    // A value the statement does not use is ignored; a parameter without one is NULL.
    EXPECT_EQ(select("SELECT $1 AS one, $3 AS three", {1, 2}), json::parse(R"([{"one":1,"three":null}])"));
}

TEST_F(SqlStatementTest, ValuesBindAsTheirSqlTypes) {
    struct Case {
        json value;
        json stored;
        const char* type;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so getting it back intact shows
    // that it was handled as an integer throughout. 9223372036854775808 is one more than the
    // largest signed 64-bit integer, so it is bound as a real. Arrays and objects are bound as
    // their compact JSON text.
    const Case cases[] = {
        {nullptr, nullptr, "null"},
        {true, 1, "integer"},
        {false, 0, "integer"},
        {-7, -7, "integer"},
        {9007199254740993, 9007199254740993, "integer"},
        {9223372036854775808u, 9223372036854775808.0, "real"},
        {1.5, 1.5, "real"},
        {"文本", "文本", "text"},
        {json::array({1, "a"}), R"([1,"a"])", "text"},
        {{{"k", "v"}}, R"({"k":"v"})", "text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.dump());
        const auto rows = select("SELECT $1 AS v, typeof($1) AS t", json::array({c.value}));
        // The JSON library counts 1 and 1.0 as equal, so the value alone would not tell an integer
        // from a real; typeof does.
        EXPECT_EQ(rows, json::array({{{"v", c.stored}, {"t", c.type}}}));
    }
}

TEST_F(SqlStatementTest, RowsCarryEveryColumnWithItsType) {
    // Blobs come back as arrays of byte values, X'00FF10' as [0,255,16], and an empty blob as []
    // rather than null.
    EXPECT_EQ(select("SELECT 1 AS i, 2.5 AS r, 'x' AS s, NULL AS n, X'00FF10' AS b, X'' AS e"),
              json::parse(R"([{"i":1,"r":2.5,"s":"x","n":null,"b":[0,255,16],"e":[]}])"));
    EXPECT_EQ(select("SELECT 1 AS a WHERE 0"), json::array());
    // Only the first statement of a select runs.
    EXPECT_EQ(select("SELECT 1 AS a; SELECT 2 AS b"), json::parse(R"([{"a":1}])"));
}

TEST_F(SqlStatementTest, ExecuteAnswersRowsAffectedAndLastInsertId) {
    execute("CREATE TABLE t (n INTEGER)");
    struct Case {
        const char* query;
        json answer;
    };
    // The answer is [rows affected, last insert id], and the cases build on each other in this
    // order. The third adds up both its inserts, 1 + 1 = 2, and ends at id 4. The fourth deletes
    // the single row with n = 3, so it counts 1 and keeps id 4, as does the last, which matches no
    // row.
    const Case cases[] = {
        {"INSERT INTO t (n) VALUES (1), (2)", {2, 2}},
        {"UPDATE t SET n = n + 10", {2, 2}},
        {"INSERT INTO t (n) VALUES (3); INSERT INTO t (n) VALUES (4);", {2, 4}},
        // Statements that change no rows add nothing, though SQLite keeps the last count.
        {"CREATE TABLE u (x); DELETE FROM t WHERE n = 3; SELECT * FROM t", {1, 4}},
        {"UPDATE t SET n = 0 WHERE n < 0", {0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(execute(c.query), c.answer);
    }
}

TEST_F(SqlStatementTest, SqliteErrorsArePassedOnVerbatim) {
    execute("CREATE TABLE t (n INTEGER NOT NULL)");
    struct Case {
        const char* command;
        const char* query;
        const char* error;
    };
    // The last two cases depend on the table created above: one breaks its NOT NULL rule, the
    // other tries to create it again.
    const Case cases[] = {
        {"select", "SELECT * FROM nope", "no such table: nope"},
        {"execute", "INSERT INTO nope VALUES (1)", "no such table: nope"},
        {"select", "SELEC 1", "near \"SELEC\": syntax error"},
        {"execute", "INSERT INTO t (n) VALUES (NULL)", "NOT NULL constraint failed: t.n"},
        {"execute", "CREATE TABLE t (x)", "table t already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(call_error(c.command, request(c.query)), c.error);
    }
}

TEST_F(SqlStatementTest, FailingScriptKeepsTheStatementsBeforeTheFailure) {
    execute("CREATE TABLE t (n INTEGER)");
    EXPECT_EQ(call_error("execute", request("INSERT INTO t VALUES (1); INSERT INTO nope VALUES (2); "
                                            "INSERT INTO t VALUES (3)")),
              "no such table: nope");
    // The script is not wrapped in a transaction: the first insert is kept, and the one after the
    // failure never runs.
    EXPECT_EQ(select("SELECT n FROM t"), json::parse(R"([{"n":1}])"));
}

TEST_F(SqlStatementTest, StatementsRunInArrivalOrder) {
    execute("CREATE TABLE q (n INTEGER)");
    constexpr int kCount = 300;
    std::vector<std::future<ipc::InvokeReply>> inserts;
    for (int i = 0; i < kCount; ++i)
        inserts.push_back(send("execute", request("INSERT INTO q (n) VALUES ($1)", json::array({i}))));
    // Sent before any insert has been waited for, so the listing contains all 300 numbers only if
    // the service runs it after them.
    auto listing = send("select", request("SELECT group_concat(n) AS ns FROM q"));

    std::string expected;
    for (int i = 0; i < kCount; ++i) {
        expected += (i ? "," : "") + std::to_string(i);
        const auto reply = wait_for(inserts[static_cast<std::size_t>(i)]);
        ASSERT_TRUE(std::holds_alternative<json>(reply));
        // Each insert affects one row, and row ids in a new table start at 1, so insert i answers
        // [1, i + 1]. A swapped pair would show here as well as in the listing.
        EXPECT_EQ(std::get<json>(reply), json::array({1, i + 1}));
    }
    const auto rows = wait_for(listing);
    // Checked before reply_value, which would throw on an error reply.
    ASSERT_FALSE(std::holds_alternative<ipc::InvokeError>(rows));
    EXPECT_EQ(reply_value(rows), json::array({{{"ns", expected}}}));
}

// Connection settings and transactions sent as calls of their own apply to
// the calls after them: every call of a database uses the one connection.
TEST_F(SqlStatementTest, ConnectionStateCarriesOverToLaterCalls) {
    const std::string orphan =
        "INSERT INTO pages (id, parent_id, created_at, updated_at) VALUES ('orphan', 'missing', 1, 1)";
    EXPECT_EQ(call_error("execute", request(orphan)), "FOREIGN KEY constraint failed");
    execute("PRAGMA foreign_keys = OFF");
    // The refused attempt left no row behind, so this one still gets row id 1.
    EXPECT_EQ(execute(orphan), json::array({1, 1}));

    execute("BEGIN");
    execute("INSERT INTO pages (id, created_at, updated_at) VALUES ('undone', 1, 1)");
    execute("ROLLBACK");
    // The orphan was committed on its own before BEGIN, so ROLLBACK removes just 'undone'. On a
    // different connection ROLLBACK would fail for want of an open transaction.
    EXPECT_EQ(select("SELECT id FROM pages"), json::parse(R"([{"id":"orphan"}])"));
}

}  // namespace
}  // namespace papyra::sql_test
