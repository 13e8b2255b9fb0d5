// One IPC call as the services see it, and the reply they give. The window
// shell (or the headless test host) builds requests from the page's messages
// and turns replies back into the page's promise results.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "ipc/piece_stream.hpp"
#include "permissions/permission_table.hpp"

namespace papyra::ipc {

using Bytes = std::vector<std::uint8_t>;

struct InvokeRequest {
    std::string command_key;  // "plugin:sql|select" or a bare program command
    std::string command;      // the name after "|", or the bare name
    nlohmann::json args = nlohmann::json::object();
    Bytes body;  // raw request body of calls sent over the byte channel
    std::map<std::string, std::string> headers;  // header names in lower case
    std::string window_label;
    std::string webview_label;
    // The grants that admitted the call; services that act on paths or URLs
    // compute the call's scope from them. They point into the context's
    // permission table, which outlives every call.
    std::vector<const CommandGrant*> grants;
};

struct InvokeError {
    std::string message;
};

// A JSON array already written as text, in pieces of whole elements: the
// value is "[" + the pieces joined by "," + "]", and no piece is empty. Long
// results (thousands of rows) are written straight to text, and the bridge
// can hand a long array to the page piece by piece.
struct JsonArrayText {
    std::vector<std::string> pieces;

    std::size_t text_size() const;
    std::string joined() const;
};

// A long JSON array still being written: its pieces of whole elements
// follow in the stream, which the writer keeps and ends (PieceStream).
struct JsonArrayStream {
    std::shared_ptr<PieceStream> stream;
};

// A JSON value, an array as text or as a stream of pieces, raw bytes
// (delivered through the byte channel), or an error.
using InvokeReply = std::variant<nlohmann::json, JsonArrayText, JsonArrayStream, Bytes, InvokeError>;

// Replies may be given later and from any thread; each responder is called
// exactly once.
using Responder = std::function<void(InvokeReply)>;

inline InvokeReply reply_error(std::string message) { return InvokeError{std::move(message)}; }

}  // namespace papyra::ipc
