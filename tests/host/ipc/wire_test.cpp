/*
 * Checks the text format between page and host in both directions. Incoming text goes through
 * read_page_message, which yields a call, a request for one piece of a long reply, an error to
 * answer with, or a reason to drop the message. Outgoing replies go through encode_reply, which
 * either puts the result in the envelope or parks it in a ByteChannel and sends an id. The tests
 * then collect parked replies from that same channel by the id, as bytes or piece by piece.
 */
#include "ipc/wire.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ipc/json_depth.hpp"

namespace papyra::ipc {
namespace {

using namespace std::string_literals;
using nlohmann::json;

// One line per outcome, so a table can say what became of each message.
std::string outcome_of(const PageMessageReading& reading) {
    // "dropped" and "answered" are kept apart because a refusal without an accepted key must not
    // look like an error reply to a call.
    if (const auto* dropped = std::get_if<NotACall>(&reading)) return "dropped: " + dropped->reason;
    if (const auto* refused = std::get_if<InvokeError>(&reading)) return "answered: " + refused->message;
    if (const auto* piece = std::get_if<PieceRequest>(&reading))
        return "piece: " + piece->id + " " + std::to_string(piece->index);
    // Only a PageMessage is left here; std::get would throw on any other alternative and so fail
    // the test.
    return "call: " + std::get<PageMessage>(reading).command_key;
}

// Arguments holding `levels` arrays one inside the other; the message object
// and the arguments object are the first two levels.
std::string nested_message(std::size_t levels, std::string_view key) {
    // The key is pasted in unescaped, so it must hold no quote or backslash. With levels = 2 the
    // arguments read {"v": [[]]}, which is four levels deep in all.
    return R"({"cmd": "plugin:sql|select", "key": ")" + std::string(key) + R"(", "args": {"v": )" +
           std::string(levels, '[') + std::string(levels, ']') + "}}";
}

// The expected outcomes fall into two groups: text without a usable command and the right key is
// dropped, while a call that has both but carries arguments of the wrong type is answered with an
// error. The key is compared with case, so "K" does not pass for "k".
TEST(Wire, RefusesMalformedAndHostileMessages) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string malformed = "dropped: malformed IPC message";
    const std::string not_object = "answered: IPC arguments must be an object";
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
        {R"({"cmd": "plugin:sql|select", "key": "K"})", "dropped: wrong invoke key"},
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
    for (const auto& c : cases) EXPECT_EQ(outcome_of(read_page_message(c.text, "k")), c.error) << c.text;
}

// A message nested 100,000 deep once crashed the program while its arguments
// were copied, before the key was looked at. Now the key decides first, and
// the deep part is never built.
TEST(Wire, ChecksTheKeyFirstAndRefusesJsonNestedTooDeeply) {
    struct Case {
        std::string text;
        std::string outcome;
    };
    // The last two rows mark the exact limit. With 512 levels allowed, 510 arrays plus the message
    // and arguments objects make 512 and pass; 511 arrays make 513 and are refused.
    const Case cases[] = {
        {nested_message(100'000, "guess"), "dropped: wrong invoke key"},
        {std::string(100'000, '[') + std::string(100'000, ']'), "dropped: malformed IPC message"},
        {nested_message(100'000, "k"), "answered: JSON nested deeper than 512 levels"},
        {nested_message(kMaxJsonDepth - 1, "k"), "answered: JSON nested deeper than 512 levels"},
        {nested_message(kMaxJsonDepth - 2, "k"), "call: plugin:sql|select"},
    };
    // The length is printed in place of the text, which can run to more than 200,000 characters.
    for (const auto& c : cases) EXPECT_EQ(outcome_of(read_page_message(c.text, "k")), c.outcome) << c.text.size();
}

TEST(Wire, ReadsCommandArgumentsAndKeyVerbatim) {
    struct Case {
        std::string text;
        std::string command_key;
        json args;
        std::string key;
    };
    // Absent and null arguments both become an empty object. The expected strings with a NUL need
    // the s suffix, since a plain literal would be cut at the NUL when converted to std::string.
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
        // Each row's own key is the one expected, so a reader that trimmed spaces or stopped at a
        // NUL would find a mismatch and drop the message.
        const auto reading = read_page_message(c.text, c.key);
        const auto* parsed = std::get_if<PageMessage>(&reading);
        // This must end the test on failure, because the lines below go through the pointer.
        ASSERT_NE(parsed, nullptr) << c.text << ": " << outcome_of(reading);
        EXPECT_EQ(parsed->command_key, c.command_key) << c.text;
        EXPECT_EQ(parsed->args, c.args) << c.text;
    }
}

TEST(Wire, EncodesEachKindOfReplyAsItsEnvelope) {
    ByteChannel channel;
    EXPECT_EQ(json::parse(encode_reply(json{{"rows", 2}}, channel)), (json{{"ok", {{"rows", 2}}}}));
    EXPECT_EQ(json::parse(encode_reply(reply_error("no such table: pages"), channel)),
              (json{{"error", "no such table: pages"}}));

    // Raw bytes do not go into the JSON: the envelope carries only an id, and the body waits in
    // the channel until it is taken, which works once.
    const auto parked = json::parse(encode_reply(Bytes{0, 1, 255}, channel));
    ASSERT_TRUE(parked.contains("channel"));
    const auto id = parked["channel"].get<std::string>();
    EXPECT_EQ(channel.take(id), (Bytes{0, 1, 255}));
    EXPECT_EQ(channel.take(id), std::nullopt);
}

TEST(Wire, ShortArraysTravelInsideTheEnvelopeLongOnesAsPiecesInTheChannel) {
    ByteChannel channel;
    EXPECT_EQ(encode_reply(JsonArrayText{}, channel), R"({"ok":[]})");
    // A piece is a run of elements already joined by commas but without brackets. The encoder adds
    // the brackets and the commas between pieces, so two pieces holding two elements and one
    // become a single array of three.
    EXPECT_EQ(encode_reply(JsonArrayText{{R"({"a":1},{"a":"x\ny"})", R"({"a":null})"}}, channel),
              R"({"ok":[{"a":1},{"a":"x\ny"},{"a":null}]})");

    // Over a megabyte: parked, each piece an array, nothing lost or doubled.
    JsonArrayText long_array;
    auto expected = json::array();
    // 40 pieces of 100 rows with 300-character bodies come to over 1.2 million characters, enough
    // to be parked. The n values run from 0 to 3999 without repeats, so a lost, doubled or
    // misplaced row shows in the comparison.
    for (int piece = 0; piece < 40; ++piece) {
        std::string text;
        for (int row = 0; row < 100; ++row) {
            const json element{{"n", piece * 100 + row}, {"body", std::string(300, static_cast<char>('a' + piece % 26))}};
            text += (row ? "," : "") + element.dump();
            expected.push_back(element);
        }
        long_array.pieces.push_back(std::move(text));
    }
    const auto envelope = json::parse(encode_reply(long_array, channel));
    // A parked array has "rows" as its only member, so the page can't mistake it for a finished
    // "ok" reply.
    ASSERT_EQ(envelope.size(), 1u) << envelope.dump().substr(0, 80);
    const auto id = envelope.at("rows").get<std::string>();
    // Taken in any order, each once, as the page gets them; past the last the end.
    std::vector<std::optional<std::string>> texts(42);
    const auto take = [&](std::size_t index) {
        channel.take_piece(id, index, [&texts, index](PieceAnswer answer) { texts[index] = piece_answer_text(answer); });
    };
    // Runs from 41 down to 0; the test comes before the decrement, so the unsigned index is never
    // used after it wraps. Starting past the end shows that the end is known before any piece is
    // collected.
    for (std::size_t index = 42; index-- > 0;) take(index);
    auto joined = json::array();
    for (std::size_t index = 0; index < 40; ++index) {
        ASSERT_TRUE(texts[index].has_value()) << index;
        for (auto& element : json::parse(*texts[index])) joined.push_back(element);
    }
    EXPECT_EQ(joined, expected);
    EXPECT_EQ(texts[40], R"({"end":true})");
    EXPECT_EQ(texts[41], R"({"end":true})");
    // The second answer has to overwrite the text stored by the first, so this also shows that the
    // sink is called again and not left waiting.
    take(3);
    EXPECT_EQ(texts[3], std::nullopt) << "a piece is handed over once";
}

TEST(Wire, AStreamIsParkedAndItsFailureReachesThePageAsAnError) {
    ByteChannel channel;
    auto stream = std::make_shared<PieceStream>();
    const auto envelope = json::parse(encode_reply(JsonArrayStream{stream}, channel));
    std::optional<std::string> text;
    // Nothing has been written yet, so the channel holds this request and the callback runs later,
    // from within fail. The text it captures must therefore outlive the stream's answer.
    channel.take_piece(envelope.at("rows").get<std::string>(), 0,
                       [&text](PieceAnswer answer) { text = piece_answer_text(answer); });
    EXPECT_EQ(text, std::nullopt) << "answered only once it is known";
    stream->fail("bad name: \xff.txt");
    // The byte \xff can't occur in UTF-8 and arrives as the replacement character U+FFFD, the
    // three bytes EF BF BD.
    EXPECT_EQ(json::parse(text.value()), (json{{"error", "bad name: \xef\xbf\xbd.txt"}}));
}

// The id must be a string and the index a whole number of zero or more. A missing key counts as
// malformed, and a wrong one is reported as such, just as for calls.
TEST(Wire, ReadsPieceRequestsOnlyWithTheKey) {
    struct Case {
        std::string text;
        std::string outcome;
    };
    const std::string malformed = "dropped: malformed IPC message";
    const Case cases[] = {
        {R"({"piece": "7", "index": 3, "key": "k"})", "piece: 7 3"},
        {R"({"piece": "7", "index": 3, "key": "other"})", "dropped: wrong invoke key"},
        {R"({"piece": "7", "index": 3})", malformed},
        {R"({"piece": 7, "index": 3, "key": "k"})", malformed},
        {R"({"piece": "7", "index": -1, "key": "k"})", malformed},
        {R"({"piece": "7", "index": 1.5, "key": "k"})", malformed},
        {R"({"piece": "7", "key": "k"})", malformed},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome_of(read_page_message(c.text, "k")), c.outcome) << c.text;
}

TEST(Wire, ReplyWithInvalidUtf8IsStillAnEnvelope) {
    ByteChannel channel;
    const auto envelope = encode_reply(reply_error("bad name: \xff\xfe.txt"), channel);
    // With exceptions turned off, a parse failure gives a discarded value, so the check below can
    // print the envelope that caused it.
    const auto parsed = json::parse(envelope, nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << envelope;
    // Each invalid byte is replaced on its own, two in and two replacement characters out. By
    // default nlohmann's dump throws on such text, which would leave the page without a reply.
    EXPECT_EQ(parsed["error"], "bad name: \xEF\xBF\xBD\xEF\xBF\xBD.txt");
}

}  // namespace
}  // namespace papyra::ipc
