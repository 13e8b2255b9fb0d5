// The bridge's message forms. The page posts {"cmd", "args", "key"} as JSON
// text; every answer is an envelope: {"ok": value}, {"channel": id} for a
// byte reply parked in the ByteChannel, {"rows": id} for a long array parked
// there as lines of JSON arrays whose elements joined are the value, or
// {"error": message}.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/byte_channel.hpp"
#include "ipc/invoke.hpp"

namespace papyra::ipc {

struct PageMessage {
    std::string command_key;
    nlohmann::json args;
    std::string key;
};

Result<PageMessage> parse_page_message(std::string_view text);

std::string encode_reply(InvokeReply reply, ByteChannel& channel);

}  // namespace papyra::ipc
