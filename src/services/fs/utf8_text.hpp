// Text for JSON replies. Files and file names are bytes; a JSON string must be
// UTF-8. Each byte that is not part of a valid UTF-8 sequence becomes U+FFFD,
// as a web page decoding the bytes would show it, so a file in another
// encoding still reads, visibly damaged, instead of failing. NUL bytes are
// valid UTF-8 and stay.
#pragma once

#include <string>
#include <string_view>

#include "ipc/invoke.hpp"

namespace papyra::services::fs {

std::string valid_utf8(std::string_view bytes);

// A text file's content: a leading UTF-8 byte-order mark is dropped, as a
// UTF-8 decoder drops it, then valid_utf8.
std::string text_from_file_bytes(const ipc::Bytes& bytes);

}  // namespace papyra::services::fs
