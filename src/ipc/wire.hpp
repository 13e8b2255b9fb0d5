// The bridge's message forms. The page posts {"cmd", "args", "key"} as JSON
// text; every answer is an envelope: {"ok": value}, {"channel": id} for a
// byte reply parked in the ByteChannel, or {"error": message}.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "core/result.hpp"
#include "ipc/byte_channel.hpp"
#include "ipc/invoke.hpp"

namespace papyra::ipc {

struct PageMessage {
    std::string command_key;
    nlohmann::json args;
};

// Not a call of this run: malformed, or without this run's invoke key. It is
// dropped unanswered, so a page without the key learns nothing.
struct NotACall {
    std::string reason;
};

// A call to run, a call that carries the key but cannot run (answered with
// the error), or no call at all. The key is checked before anything of the
// arguments is taken, and JSON nested too deeply is never built.
using PageMessageReading = std::variant<PageMessage, InvokeError, NotACall>;

PageMessageReading read_page_message(std::string_view text, std::string_view invoke_key);

std::string encode_reply(InvokeReply reply, ByteChannel& channel);

}  // namespace papyra::ipc
