#include "ipc/wire.hpp"

namespace papyra::ipc {
namespace {

using nlohmann::json;

// Below this an array goes inside its envelope, in one message.
constexpr std::size_t kLongArray = 1024 * 1024;

std::string array_envelope(JsonArrayText& array, ByteChannel& channel) {
    if (array.text_size() < kLongArray) return "{\"ok\":" + array.joined() + "}";
    // Each piece becomes an array of its own; the page joins their elements.
    const auto count = array.pieces.size();
    for (auto& piece : array.pieces) piece = "[" + piece + "]";
    return json{{"rows", channel.park_pieces(std::move(array.pieces))}, {"pieces", count}}.dump();
}

}  // namespace

Result<PageMessage> parse_page_message(std::string_view text) {
    auto message = json::parse(text, nullptr, false);
    if (message.is_discarded() || !message.is_object()) return make_error("malformed IPC message");
    const auto key = message.find("key");
    if (const auto piece = message.find("piece"); piece != message.end()) {
        const auto index = message.find("index");
        if (!piece->is_string() || index == message.end() || !index->is_number_unsigned() || key == message.end() ||
            !key->is_string())
            return make_error("malformed IPC message");
        return PageMessage{{}, json::object(), key->get<std::string>(),
                           PieceRequest{piece->get<std::string>(), index->get<std::size_t>()}};
    }
    const auto cmd = message.find("cmd");
    if (cmd == message.end() || !cmd->is_string() || key == message.end() || !key->is_string()) {
        return make_error("malformed IPC message");
    }
    PageMessage parsed{cmd->get<std::string>(), json::object(), key->get<std::string>(), std::nullopt};
    if (const auto args = message.find("args"); args != message.end() && !args->is_null()) {
        if (!args->is_object()) return make_error("IPC arguments must be an object");
        parsed.args = *args;
    }
    return parsed;
}

std::string encode_reply(InvokeReply reply, ByteChannel& channel) {
    if (auto* array = std::get_if<JsonArrayText>(&reply)) return array_envelope(*array, channel);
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
