#include "ipc/wire.hpp"

#include "ipc/memory_guard.hpp"

namespace papyra::ipc {

using nlohmann::json;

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
    struct Encoder {
        ByteChannel& channel;
        json operator()(json& value) const { return {{"ok", std::move(value)}}; }
        json operator()(Bytes& bytes) const { return {{"channel", channel.park(std::move(bytes))}}; }
        json operator()(InvokeError& error) const { return {{"error", std::move(error.message)}}; }
    };
    // Invalid UTF-8 from a service must not throw inside the reply path, nor
    // a reply too large to encode: the page gets an error in its place.
    try {
        return std::visit(Encoder{channel}, reply).dump(-1, ' ', false, json::error_handler_t::replace);
    } catch (const std::bad_alloc&) {
        return json{{"error", kOutOfMemory}}.dump();
    } catch (const std::length_error&) {
        return json{{"error", kOutOfMemory}}.dump();
    }
}

}  // namespace papyra::ipc
