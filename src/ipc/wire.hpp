// The bridge's message forms. The page posts {"cmd", "args", "key"} as JSON
// text; every answer is an envelope: {"ok": value}, {"channel": id} for a
// byte reply parked in the ByteChannel, {"rows": id} for a long array parked
// there as a stream of pieces, or {"error": message}. The page asks for each
// piece with {"piece": id, "index": i, "key"} and gets its text
// (piece_answer_text): a JSON array, whose elements in the order of the
// pieces are the value; past the last piece {"end": true}, or
// {"error": message} when the rest could not be written; null when the piece
// is gone.
#pragma once

#include <cstddef>
#include <optional>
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

struct PieceRequest {
    std::string id;
    std::size_t index = 0;
};

// Not a call of this run: malformed, or without this run's invoke key. It is
// dropped unanswered, so a page without the key learns nothing.
struct NotACall {
    std::string reason;
};

// A call to run, a request for a piece of a long reply, a call that carries
// the key but cannot run (answered with the error), or no call at all. The
// key is checked before anything of the arguments is taken, and JSON nested
// too deeply is never built.
using PageMessageReading = std::variant<PageMessage, PieceRequest, InvokeError, NotACall>;

PageMessageReading read_page_message(std::string_view text, std::string_view invoke_key);

std::string encode_reply(InvokeReply reply, ByteChannel& channel);

// The text the page gets for a piece request; nothing for a piece that is gone.
std::optional<std::string> piece_answer_text(PieceAnswer answer);

}  // namespace papyra::ipc
