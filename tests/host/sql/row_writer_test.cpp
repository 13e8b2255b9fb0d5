#include <string>

#include <gtest/gtest.h>

#include "services/sql/json_string.hpp"
#include "sql_fixture.hpp"

namespace papyra::sql_test {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// The rows used to be documents serialised by the JSON library; the text
// written directly must be byte for byte what the library wrote.
TEST(JsonString, WritesExactlyWhatTheJsonLibraryWrites) {
    const std::string cases[] = {
        "",
        "plain text",
        "纸莎簿 🌿 emoji and 中文",
        "quote \" backslash \\ slash /",
        "\b\f\n\r\t",
        "\x01\x1f\x7f"s + '\0' + "after nul",
        // Not UTF-8: lone continuation, overlong, surrogate, past U+10FFFF, cut off.
        "a\x80z",
        "\xc0\x80",
        "\xed\xa0\x80",
        "\xf4\x90\x80\x80",
        "\xf5\x80",
        "end \xe4\xb8",
        "\xff\xfe ok \xe4\xb8\xad",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::string written = "prefix:";
        services::sql::append_json_string(written, text);
        EXPECT_EQ(written, "prefix:" + json(text).dump(-1, ' ', false, json::error_handler_t::replace));
    }
}

class SqlRowTextTest : public SqlServiceTest {
protected:
    void SetUp() override {
        SqlServiceTest::SetUp();
        const auto started = start();
        ASSERT_TRUE(started.ok()) << started.error();
    }
};

TEST_F(SqlRowTextTest, TextColumnsAndNamesAreEscapedAndTheLastOfADuplicateNameWins) {
    EXPECT_EQ(select(R"(SELECT 'a"b' || char(10) || '\' AS "we""ird", CAST(X'61FF62' AS TEXT) AS bad)"),
              json::parse(R"([{"we\"ird":"a\"b\n\\","bad":"a\ufffdb"}])"));
    EXPECT_EQ(select("SELECT 1 AS x, 2 AS y, 3 AS x"), json::parse(R"([{"x":3,"y":2}])"));
    EXPECT_EQ(select("SELECT 1e308 * 10 AS huge, 0.1 AS tenth, -0.0 AS zero"),
              json::parse(R"([{"huge":null,"tenth":0.1,"zero":-0.0}])"));
}

TEST_F(SqlRowTextTest, ManyLongRowsComeBackWhole) {
    execute("CREATE TABLE notes (id INTEGER, body TEXT)");
    execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO notes SELECT i, printf('%d:%.*c', i, 1000, 'x') FROM n");
    const auto rows = select("SELECT id, body FROM notes ORDER BY id DESC");
    ASSERT_EQ(rows.size(), 3000u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto id = static_cast<int>(3000 - i);
        if (rows[i] != json{{"id", id}, {"body", std::to_string(id) + ":" + std::string(1000, 'x')}})
            return ADD_FAILURE() << "row " << i << " is wrong";
    }
}

// A long result goes out while the statement still steps; a failure after
// the first pieces must still fail the call rather than cut the rows short.
TEST_F(SqlRowTextTest, AStatementFailingAfterItsFirstPiecesFailsTheCall) {
    EXPECT_EQ(call_error("select", {{"db", kUrl},
                                    {"query",
                                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "SELECT i, CASE WHEN i < 2500 THEN printf('%.*c', 1000, 'x') "
                                     "ELSE json('not json') END AS body FROM n"},
                                    {"values", json::array()}}),
              "malformed JSON");
}

}  // namespace
}  // namespace papyra::sql_test
