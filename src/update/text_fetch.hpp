// `fetch_text_url`: a short text document (the update manifest) read over
// HTTP for the page, with an 8 s limit on the whole exchange and at most five
// redirects. The body is decoded as UTF-8 whatever charset the server names;
// a byte-order mark stays for the page to remove.
#pragma once

#include <cstddef>
#include <stop_token>
#include <string>

#include "core/result.hpp"

namespace papyra::update {

// A manifest is a few hundred bytes; a server sending more is stopped here
// rather than filling the host's memory until the time-out.
inline constexpr std::size_t FETCH_MAX_BODY_BYTES = 4 * 1024 * 1024;

// The text, or "HTTP <status>" for a status outside 2xx, or the HTTP
// client's description of the failure.
Result<std::string> fetch_text(const std::string& url, std::stop_token stop);

}  // namespace papyra::update
