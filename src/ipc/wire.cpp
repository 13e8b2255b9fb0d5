/*
 * Turns page text into a call, a piece request or a refusal, and replies into the text sent back.
 * Small results travel inside their envelope, while bytes, long arrays and streams are parked in
 * the ByteChannel and the envelope carries only an id. Encoding runs under run_within_memory, so a
 * reply that does not fit becomes a short error.
 */
#include "ipc/wire.hpp"

#include "ipc/json_depth.hpp"
#include "ipc/memory_guard.hpp"

namespace papyra::ipc {
namespace {

using nlohmann::json;

// Below this an array goes inside its envelope, in one message.
constexpr std::size_t kLongArray = 1024 * 1024;

std::string stream_envelope(std::shared_ptr<PieceStream> stream, ByteChannel& channel) {
    return json{{"rows", channel.park_stream(std::move(stream))}}.dump();
}

std::string array_envelope(JsonArrayText& array, ByteChannel& channel) {
    // Text of 1,048,576 bytes or more is parked; one byte less still goes inside the envelope.
    if (array.text_size() < kLongArray) return "{\"ok\":" + array.joined() + "}";
    auto stream = std::make_shared<PieceStream>();
    // Each piece becomes an array of its own; the page joins their elements.
    for (const auto& piece : array.pieces) stream->push("[" + piece + "]");
    // The stream is complete before it is parked, so no request for it has to wait for a writer.
    stream->finish();
    return stream_envelope(std::move(stream), channel);
}

}  // namespace

PageMessageReading read_page_message(std::string_view text, std::string_view invoke_key) {
    const NotACall malformed{"malformed IPC message"};
    auto parsed = parse_depth_limited(text);
    // A syntax error ends here in both its forms: no result at all, or a discarded value when a
    // part nested too deeply came first.
    if (!parsed || !parsed->value.is_object()) return malformed;
    auto& message = parsed->value;
    const auto key = message.find("key");
    if (key == message.end() || !key->is_string()) return malformed;
    if (key->get_ref<const std::string&>() != invoke_key) return NotACall{"wrong invoke key"};
    if (const auto piece = message.find("piece"); piece != message.end()) {
        const auto index = message.find("index");
        // Indices such as -1 or 2.0 are malformed.
        if (!piece->is_string() || index == message.end() || !index->is_number_unsigned()) return malformed;
        return PieceRequest{piece->get<std::string>(), index->get<std::size_t>()};
    }
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string()) return malformed;
    // A part was dropped somewhere in the message, so the call is refused whole; coming after the
    // key check, this error reaches only callers that hold the key.
    if (parsed->too_deep) return InvokeError{too_deep_message()};

    PageMessage call{cmd->get<std::string>(), json::object()};
    // Missing and null args both leave the empty object.
    if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
        if (!args->is_object()) return InvokeError{"IPC arguments must be an object"};
        call.args = std::move(*args);
    }
    return call;
}

std::string encode_reply(InvokeReply reply, ByteChannel& channel) {
    if (auto* streamed = std::get_if<JsonArrayStream>(&reply)) {
        std::string envelope;
        // The stream pointer is copied in, so after a failure it is still here to abandon, which
        // tells the writer to stop.
        if (!run_within_memory([&] { envelope = stream_envelope(streamed->stream, channel); })) {
            streamed->stream->abandon();
            return json{{"error", kOutOfMemory}}.dump();
        }
        return envelope;
    }
    if (auto* array = std::get_if<JsonArrayText>(&reply)) {
        std::string envelope;
        if (!run_within_memory([&] { envelope = array_envelope(*array, channel); }))
            return json{{"error", kOutOfMemory}}.dump();
        return envelope;
    }
    struct Encoder {
        ByteChannel& channel;
        json operator()(json& value) const { return {{"ok", std::move(value)}}; }
        json operator()(Bytes& bytes) const { return {{"channel", channel.park(std::move(bytes))}}; }
        json operator()(InvokeError& error) const { return {{"error", std::move(error.message)}}; }
        json operator()(JsonArrayText&) const { return nullptr; }  // written as text above
        json operator()(JsonArrayStream&) const { return nullptr; }
    };
    // Invalid UTF-8 from a service must not throw inside the reply path, nor
    // a reply too large to encode: the page gets an error in its place.
    std::string envelope;
    if (!run_within_memory([&] {
            // -1 writes one line without indentation, and replace puts U+FFFD in place of invalid
            // bytes.
            envelope = std::visit(Encoder{channel}, reply).dump(-1, ' ', false, json::error_handler_t::replace);
        }))
        return json{{"error", kOutOfMemory}}.dump();
    return envelope;
}

std::optional<std::string> piece_answer_text(PieceAnswer answer) {
    switch (answer.kind) {
        case PieceAnswer::Kind::piece:
            return std::move(answer.text);
        case PieceAnswer::Kind::end:
            return R"({"end":true})";
        case PieceAnswer::Kind::error:
            return json{{"error", std::move(answer.text)}}.dump(-1, ' ', false, json::error_handler_t::replace);
        case PieceAnswer::Kind::gone:
            break;
    }
    return std::nullopt;
}

}  // namespace papyra::ipc
