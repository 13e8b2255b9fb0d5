/*
 * Drives the SQL service through load, execute, select and close and checks which databases stay
 * open, which are forgotten and what a refused call answers. SetUp starts the service with the
 * default preload, so kUrl is open before a test body runs. call and call_error block until the
 * reply is there, while send just queues a request. Two tests use that difference to pile up fifty
 * inserts and then check that close, or destroying the service, leaves none unanswered.
 */
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using nlohmann::json;

class SqlConnectionTest : public SqlServiceTest {
protected:
    void SetUp() override {
        // The base SetUp has to come first: it makes the temporary folder and points
        // XDG_CONFIG_HOME at it, and start() reads that variable to find where the database goes.
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
    }
};

TEST_F(SqlConnectionTest, LoadAnswersTheUrlAndKeepsTheOpenConnection) {
    // A temporary table exists only on the connection that created it.
    execute("CREATE TEMP TABLE scratch (x)");
    // If load reopened the database, scratch would be gone and the select below would fail instead
    // of counting 0.
    EXPECT_EQ(call("load", {{"db", kUrl}}), json(kUrl));
    EXPECT_EQ(select("SELECT count(*) AS n FROM scratch"), json::parse(R"([{"n":0}])"));
}

TEST_F(SqlConnectionTest, LoadOpensADatabaseThatWasNotPreloaded) {
    const std::string other = "sqlite:other.db";
    EXPECT_EQ(call("load", {{"db", other}}), json(other));
    EXPECT_TRUE(std::filesystem::is_regular_file(config_folder() / "other.db"));
    EXPECT_EQ(call("select", {{"db", other}, {"query", "SELECT count(*) AS n FROM sqlite_master"}, {"values", {}}}),
              json::parse(R"([{"n":0}])"));
}

TEST_F(SqlConnectionTest, MalformedCallsAreRefused) {
    struct Case {
        const char* command;
        json args;
        std::string error;
    };
    const Case cases[] = {
        {"execute", {{"db", "sqlite:x.db"}, {"query", "SELECT 1"}, {"values", json::array()}},
         "database sqlite:x.db not loaded"},
        {"select", {{"db", "sqlite:x.db"}, {"query", "SELECT 1"}}, "database sqlite:x.db not loaded"},
        {"close", {{"db", "sqlite:x.db"}}, "database sqlite:x.db not loaded"},
        {"execute", {{"query", "SELECT 1"}}, "invalid argument db: expected a database URL"},
        {"load", {{"db", 3}}, "invalid argument db: expected a database URL"},
        {"select", {{"db", kUrl}, {"query", 1}}, "invalid argument query: expected SQL text"},
        {"execute", {{"db", kUrl}, {"query", "SELECT 1"}, {"values", "1"}},
         "invalid argument values: expected an array"},
        {"drop", json::object(), "sql command drop not supported"},
    };
    for (const auto& c : cases) {
        // The parentheses turn the right-hand part into a std::string first; c.command + " " would
        // add two char pointers, which does not compile.
        SCOPED_TRACE(c.command + (" " + c.args.dump()));
        EXPECT_EQ(call_error(c.command, c.args), c.error);
    }
}

TEST_F(SqlConnectionTest, CloseAnswersAfterTheQueuedStatementsAndForgetsTheDatabase) {
    execute("CREATE TABLE q (n INTEGER)");
    std::vector<std::future<ipc::InvokeReply>> inserts;
    for (int i = 0; i < 50; ++i)
        inserts.push_back(send("execute", {{"db", kUrl}, {"query", "INSERT INTO q VALUES (1)"}, {"values", {}}}));
    EXPECT_EQ(call("close", {{"db", kUrl}}), json(true));
    for (auto& insert : inserts) {
        // close has already replied here, so a wait of zero seconds is enough: an insert answered
        // later than close would show up as a timeout.
        ASSERT_EQ(insert.wait_for(std::chrono::seconds(0)), std::future_status::ready);
        EXPECT_TRUE(std::holds_alternative<json>(insert.get()));
    }
    EXPECT_EQ(call_error("select", {{"db", kUrl}, {"query", "SELECT 1"}}), "database sqlite:papyra.db not loaded");

    // Opening it again runs no migration a second time.
    EXPECT_EQ(call("load", {{"db", kUrl}}), json(kUrl));
    EXPECT_EQ(select("SELECT count(*) AS n FROM q"), json::parse(R"([{"n":50}])"));
    // Four is one record row per entry of the default migration list, so a repeated run that
    // recorded itself again would raise the count.
    EXPECT_EQ(select(std::string("SELECT count(*) AS n FROM ") + kRecordTable), json::parse(R"([{"n":4}])"));
}

TEST_F(SqlConnectionTest, CloseWithoutDatabaseClosesEveryOne) {
    // With the preloaded kUrl this makes two open databases, so closing just one of them would be
    // noticed below.
    call("load", {{"db", "sqlite:other.db"}});
    EXPECT_EQ(call("close", json::object()), json(true));
    for (const char* url : {kUrl, "sqlite:other.db"})
        EXPECT_EQ(call_error("select", {{"db", url}, {"query", "SELECT 1"}}),
                  std::string("database ") + url + " not loaded");
}

TEST_F(SqlConnectionTest, DestroyingTheServiceAnswersEveryQueuedCall) {
    execute("CREATE TABLE q (n INTEGER)");
    std::vector<std::future<ipc::InvokeReply>> inserts;
    for (int i = 0; i < 50; ++i)
        inserts.push_back(send("execute", {{"db", kUrl}, {"query", "INSERT INTO q VALUES (1)"}, {"values", {}}}));
    service_.reset();
    for (auto& insert : inserts) ASSERT_EQ(insert.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    // Read from the file after the service is gone: 50 shows that the queued inserts were carried
    // out, not merely answered.
    EXPECT_EQ(inspect(database_file(), "SELECT count(*) FROM q"), (std::vector<std::vector<std::string>>{{"50"}}));
}

}  // namespace
}  // namespace papyra::sql_test
