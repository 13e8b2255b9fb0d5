// The two forms of "write_file" and "write_text_file".
//
// The interface sends file contents over the byte channel: the bytes are the
// request body, the header "path" holds the target path URI-encoded (a header
// carries only ASCII), and the optional header "options" holds the options as
// JSON text. For small writes a plain JSON call {path, data, options?} works
// too, where `data` is the text itself or an array of byte values.
// Options: {append, create}, both booleans (WriteOptions).
#pragma once

#include <string>

#include "core/result.hpp"
#include "ipc/invoke.hpp"
#include "services/fs/file_writing.hpp"

namespace papyra::services::fs {

struct WriteRequest {
    std::string path;  // as the page gave it; not yet checked against the scope
    ipc::Bytes data;
    WriteOptions options;
};

// Takes the body over from the request rather than copying it.
Result<WriteRequest> decode_write_request(ipc::InvokeRequest& request);

}  // namespace papyra::services::fs
