#include "ipc/wire.hpp"

namespace papyra::ipc {
namespace {

using nlohmann::json;

// Below this an array goes inside its envelope: one message, no fetch.
constexpr std::size_t kLongArray = 1024 * 1024;

// One line per piece, each a JSON array of whole elements, so the page can
// parse the lines as they arrive.
Bytes array_lines(const JsonArrayText& array) {
    Bytes body;
    body.reserve(array.text_size() + 2 * array.pieces.size());
    for (const auto& piece : array.pieces) {
        body.push_back('[');
        body.insert(body.end(), piece.begin(), piece.end());
        body.push_back(']');
        body.push_back('\n');
    }
    return body;
}

std::string array_envelope(const JsonArrayText& array, ByteChannel& channel) {
    if (array.text_size() >= kLongArray) return json{{"rows", channel.park(array_lines(array))}}.dump();
    return "{\"ok\":" + array.joined() + "}";
}

}  // namespace

Result<PageMessage> parse_page_message(std::string_view text) {
    auto message = json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return make_error("malformed IPC message");
    const auto cmd = message.find("cmd");
    const auto key = message.find("key");
    if (cmd == message.end() || !cmd->is_string() || key == message.end() || !key->is_string()) {
        return make_error("malformed IPC message");
    }
    PageMessage parsed{cmd->get<std::string>(), json::object(), key->get<std::string>()};
    if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
        if (!args->is_object()) return make_error("IPC arguments must be an object");
        parsed.args = *args;
    }
    return parsed;
}

std::string encode_reply(InvokeReply reply, ByteChannel& channel) {
    if (const auto* array = std::get_if<JsonArrayText>(&reply)) return array_envelope(*array, channel);
    struct Encoder {
        ByteChannel& channel;
        json operator()(json& value) const { return {{"ok", std::move(value)}}; }
        json operator()(Bytes& bytes) const { return {{"channel", channel.park(std::move(bytes))}}; }
        json operator()(InvokeError& error) const { return {{"error", std::move(error.message)}}; }
        json operator()(JsonArrayText&) const { return nullptr; }  // written as text above
    };
    // Invalid UTF-8 from a service must not throw inside the reply path.
    return std::visit(Encoder{channel}, reply).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace papyra::ipc
