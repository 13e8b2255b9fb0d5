// Statements sent over the byte channel: the arguments in the headers, a
// long text as the body.
#include <future>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using nlohmann::json;

// Starts the service and creates an empty table for each test, then sends requests the way the
// byte channel delivers them. The base SetUp must run first, because start and execute build on
// it.
class ByteChannelStatementTest : public SqlServiceTest {
protected:
    void SetUp() override {
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
        execute("CREATE TABLE t (k, v)");
    }

    // The headers as the page sends them: URI-encoded.
    ipc::InvokeReply send_bytes(std::map<std::string, std::string> headers, const std::string& body) {
        // A promise cannot be copied, but a lambda holding a shared pointer to it can. The shared
        // pointer also keeps the promise alive if the reply comes after this method has returned.
        auto promise = std::make_shared<std::promise<ipc::InvokeReply>>();
        auto answer = promise->get_future();
        ipc::InvokeRequest request;
        request.command_key = "plugin:sql|execute";
        request.command = "execute";
        request.headers = std::move(headers);
        // Copied by iterators, so NUL bytes and invalid UTF-8 reach the service unchanged.
        request.body.assign(body.begin(), body.end());
        service_->handle(std::move(request),
                         [promise](ipc::InvokeReply reply) { promise->set_value(std::move(reply)); });
        return wait_for(answer);
    }
};

// Decodes to "sqlite:papyra.db".
constexpr char kDb[] = "sqlite%3Apapyra.db";
// Decodes to "INSERT INTO t (k, v) VALUES ($1, $2)".
constexpr char kInsert[] = "INSERT%20INTO%20t%20(k%2C%20v)%20VALUES%20(%241%2C%20%242)";

TEST_F(ByteChannelStatementTest, TheBodyIsBoundAfterTheValuesAsTextOfExactlyItsBytes) {
    struct Case {
        const char* name;
        std::string body;
    };
    const Case cases[] = {
        {"mixed", "{\"text\":\"正文 😀 \\\"引号\\\"\\n\"}"},
        {"empty", ""},
        {"long", std::string(3 * 1024 * 1024, 'x') + "尾"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // For the first case the values header decodes to ["mixed"]. That fills $1, and the body
        // becomes $2.
        const auto reply = send_bytes(
            {{"db", kDb}, {"query", kInsert}, {"values", "%5B%22" + std::string(c.name) + "%22%5D"}}, c.body);
        ASSERT_FALSE(std::holds_alternative<ipc::InvokeError>(reply)) << std::get<ipc::InvokeError>(reply).message;
        const auto rows = select("SELECT v, typeof(v) AS type FROM t WHERE k = $1", {c.name});
        // The type is checked as well as the value: an empty body must be stored as empty text,
        // not as NULL or a blob.
        EXPECT_EQ(rows, json::array({{{"v", c.body}, {"type", "text"}}}));
    }
    // Without values the body is the first parameter.
    send_bytes({{"db", kDb}, {"query", "INSERT%20INTO%20t%20(v)%20VALUES%20(%241)"}}, "alone");
    // The statement sets only v, so k stays NULL and picks out this row among the earlier ones.
    EXPECT_EQ(select("SELECT v FROM t WHERE k IS NULL"), json::parse(R"([{"v":"alone"}])"));
}

TEST_F(ByteChannelStatementTest, ABodyThatIsNoUtf8TextOrArgumentsThatDoNotDecodeRunNothing) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> headers;
        std::string body;
        const char* error;
    };
    // The length is given because a plain C string would end at the NUL and leave just "a", which
    // is valid text.
    const std::string nul("a\0b", 3);
    // Each case spoils one part of a good request. "%2" lacks its second hex digit, "%7B%7D" is {}
    // and "%5B" is a lone bracket.
    const Case cases[] = {
        {"invalid UTF-8", {{"db", kDb}, {"query", kInsert}, {"values", "%5B1%5D"}}, "\xff\xfe", "UTF-8 text"},
        {"a NUL byte", {{"db", kDb}, {"query", kInsert}, {"values", "%5B1%5D"}}, nul, "UTF-8 text"},
        {"a broken escape", {{"db", kDb}, {"query", "INSERT%2"}, {"values", "%5B1%5D"}}, "v", "URI-encoded text"},
        {"values no array", {{"db", kDb}, {"query", kInsert}, {"values", "%7B%7D"}}, "v", "a JSON array"},
        {"values no JSON", {{"db", kDb}, {"query", kInsert}, {"values", "%5B"}}, "v", "a JSON array"},
        {"no database", {{"query", kInsert}, {"values", "%5B1%5D"}}, "v", "db"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = send_bytes(c.headers, c.body);
        ASSERT_TRUE(std::holds_alternative<ipc::InvokeError>(reply));
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(std::get<ipc::InvokeError>(reply).message.find(c.error), std::string::npos)
            << std::get<ipc::InvokeError>(reply).message;
    }
    // One check after all cases: a single insert that ran despite its error would make the count
    // differ from 0.
    EXPECT_EQ(select("SELECT count(*) AS n FROM t"), json::parse(R"([{"n":0}])"));
}

}  // namespace
}  // namespace papyra::sql_test
