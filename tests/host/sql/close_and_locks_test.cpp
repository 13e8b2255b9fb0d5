// The connection under pressure from outside: another program's lock on the
// file, a statement that never ends when the connection is closed, and
// values too deep to copy.
#include <chrono>
#include <future>
#include <thread>

#include <sqlite3.h>

#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using nlohmann::json;

class SqlPressureTest : public SqlServiceTest {
protected:
    void SetUp() override {
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
        execute("CREATE TABLE notes (text TEXT)");
    }
};

// A second connection (another start of the program, a backup tool) holds
// the write lock for a moment; the write waits for it instead of failing.
TEST_F(SqlPressureTest, AWriteWaitsForABriefLockHeldElsewhere) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(database_file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; INSERT INTO notes VALUES ('other')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    auto write = send("execute", {{"db", kUrl}, {"query", "INSERT INTO notes VALUES ($1)"}, {"values", {"ours"}}});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    const auto reply = wait_for(write);
    ASSERT_TRUE(std::holds_alternative<json>(reply)) << std::get<ipc::InvokeError>(reply).message;
    EXPECT_EQ(inspect(database_file(), "SELECT text FROM notes ORDER BY rowid"),
              (std::vector<std::vector<std::string>>{{"other"}, {"ours"}}));
}

// Closing once waited for ever on a query that never ends. The writes queued
// before the close are still made; the runaway query is interrupted.
TEST_F(SqlPressureTest, ClosingInterruptsARunawayQueryAndKeepsTheQueuedWrites) {
    auto runaway = send("select", {{"db", kUrl},
                                   {"query", "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                             "SELECT count(*) FROM n"}});
    auto write = send("execute", {{"db", kUrl}, {"query", "INSERT INTO notes VALUES ('queued')"}});

    auto closed = std::async(std::launch::async, [this] { service_.reset(); });
    if (closed.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        ADD_FAILURE() << "the close did not end";
        std::abort();  // the service's thread is stuck; nothing else can run
    }
    EXPECT_EQ(std::get<ipc::InvokeError>(wait_for(runaway)).message, "interrupted");
    EXPECT_TRUE(std::holds_alternative<json>(wait_for(write)));
    EXPECT_EQ(inspect(database_file(), "SELECT text FROM notes"), (std::vector<std::vector<std::string>>{{"queued"}}));
}

// Values nested 100,000 deep overflowed the stack when the worker copied and
// printed them; they are refused before either.
TEST_F(SqlPressureTest, RefusesValuesNestedTooDeeply) {
    json deep = json::array();
    json* innermost = &deep;
    for (int level = 0; level < 100'000; ++level) {
        innermost->push_back(json::array());
        innermost = &innermost->back();
    }
    json args = json::object();
    args["db"] = kUrl;
    args["query"] = "INSERT INTO notes VALUES ($1)";
    args["values"] = json::array();
    args["values"].push_back(std::move(deep));
    auto refused = send("execute", std::move(args));
    EXPECT_EQ(std::get<ipc::InvokeError>(wait_for(refused)).message, "JSON nested deeper than 512 levels");
    EXPECT_EQ(inspect(database_file(), "SELECT count(*) FROM notes"), (std::vector<std::vector<std::string>>{{"0"}}));
}

}  // namespace
}  // namespace papyra::sql_test
