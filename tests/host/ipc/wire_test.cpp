#include "ipc/wire.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace papyra::ipc {
namespace {

using namespace std::string_literals;
using nlohmann::json;

TEST(Wire, RefusesMalformedAndHostileMessages) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string malformed = "malformed IPC message";
    const std::string not_object = "IPC arguments must be an object";
    const Case cases[] = {
        {"", malformed},
        {"cmd=plugin:sql|select", malformed},
        {"[\"plugin:sql|select\", {}, \"k\"]", malformed},
        {"\"plugin:sql|select\"", malformed},
        {"null", malformed},
        {"{}", malformed},
        {R"({"cmd": "plugin:sql|select"})", malformed},
        {R"({"key": "k"})", malformed},
        {R"({"cmd": 7, "key": "k"})", malformed},
        {R"({"cmd": null, "key": "k"})", malformed},
        {R"({"cmd": "plugin:sql|select", "key": 1234})", malformed},
        {R"({"cmd": "plugin:sql|select", "key": ["k"]})", malformed},
        // Cut off, or followed by a second message: neither half may run.
        {R"({"cmd": "plugin:sql|select", "key": "k")", malformed},
        {R"({"cmd": "plugin:sql|select", "key": "k"} {"cmd": "plugin:fs|remove", "key": "k"})", malformed},
        // Text that is no UTF-8, and an unpaired surrogate escape.
        {"{\"cmd\": \"plugin:sql|sel\xff\xfe\", \"key\": \"k\"}", malformed},
        {R"({"cmd": "plugin:sql|select\ud800", "key": "k"})", malformed},
        {R"({"cmd": "plugin:sql|select", "key": "k", "args": [1, 2]})", not_object},
        {R"({"cmd": "plugin:sql|select", "key": "k", "args": "db=papyra.db"})", not_object},
        {R"({"cmd": "plugin:sql|select", "key": "k", "args": 0})", not_object},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_page_message(c.text);
        ASSERT_FALSE(parsed) << testing::PrintToString(c.text);
        EXPECT_EQ(parsed.error(), c.error) << c.text;
    }
}

TEST(Wire, ReadsCommandArgumentsAndKeyVerbatim) {
    struct Case {
        std::string text;
        std::string command_key;
        json args;
        std::string key;
    };
    const Case cases[] = {
        {R"({"cmd": "plugin:sql|select", "key": "k"})", "plugin:sql|select", json::object(), "k"},
        {R"({"cmd": "plugin:sql|select", "key": "k", "args": null})", "plugin:sql|select", json::object(), "k"},
        {R"({"args": {"db": "sqlite:papyra.db"}, "key": "k", "cmd": "plugin:sql|load", "extra": 1})",
         "plugin:sql|load", {{"db", "sqlite:papyra.db"}}, "k"},
        // A NUL inside a name stays part of it: the permission table then
        // sees a key it does not hold, not the shorter one before the NUL.
        {R"({"cmd": "plugin:sql|select\u0000|execute", "key": "k\u0000"})", "plugin:sql|select\0|execute"s,
         json::object(), "k\0"s},
        {R"({"cmd": "\u7eb8\u838e\u7c3f", "key": " k "})", "纸莎簿", json::object(), " k "},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_page_message(c.text);
        ASSERT_TRUE(parsed) << c.text << ": " << parsed.error();
        EXPECT_EQ(parsed->command_key, c.command_key) << c.text;
        EXPECT_EQ(parsed->args, c.args) << c.text;
        EXPECT_EQ(parsed->key, c.key) << c.text;
    }
}

TEST(Wire, EncodesEachKindOfReplyAsItsEnvelope) {
    ByteChannel channel;
    EXPECT_EQ(json::parse(encode_reply(json{{"rows", 2}}, channel)), (json{{"ok", {{"rows", 2}}}}));
    EXPECT_EQ(json::parse(encode_reply(reply_error("no such table: pages"), channel)),
              (json{{"error", "no such table: pages"}}));

    const auto parked = json::parse(encode_reply(Bytes{0, 1, 255}, channel));
    ASSERT_TRUE(parked.contains("channel"));
    const auto id = parked["channel"].get<std::string>();
    EXPECT_EQ(channel.take(id), (Bytes{0, 1, 255}));
    EXPECT_EQ(channel.take(id), std::nullopt);
}

TEST(Wire, ReplyWithInvalidUtf8IsStillAnEnvelope) {
    ByteChannel channel;
    const auto envelope = encode_reply(reply_error("bad name: \xff\xfe.txt"), channel);
    const auto parsed = json::parse(envelope, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << envelope;
    EXPECT_EQ(parsed["error"], "bad name: \xEF\xBF\xBD\xEF\xBF\xBD.txt");
}

}  // namespace
}  // namespace papyra::ipc
