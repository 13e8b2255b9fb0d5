// The bridge's message forms. The page posts {"cmd", "args", "key"} as JSON
// text; every answer is an envelope: {"ok": value}, {"channel": id} for a
// byte reply parked in the ByteChannel, {"rows": id, "pieces": n} for a
// long array parked there in n pieces, or {"error": message}. The page asks
// for each piece with {"piece": id, "index": i, "key"} and gets its text, a
// JSON array; the elements of all pieces in order are the value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/byte_channel.hpp"
#include "ipc/invoke.hpp"

namespace papyra::ipc {

struct PieceRequest {
    std::string id;
    std::size_t index = 0;
};

struct PageMessage {
    std::string command_key;  // empty for a piece request
    nlohmann::json args;
    std::string key;
    std::optional<PieceRequest> piece;
};

Result<PageMessage> parse_page_message(std::string_view text);

std::string encode_reply(InvokeReply reply, ByteChannel& channel);

}  // namespace papyra::ipc
