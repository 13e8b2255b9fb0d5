// Finishing custom-scheme requests with a body, a status and headers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <webkit2/webkit2.h>

#include "ipc/invoke.hpp"

namespace papyra::shell {

struct SchemeResponse {
    unsigned status = 200;
    std::string content_type = "application/octet-stream";
    std::vector<std::pair<std::string, std::string>> headers;
    ipc::Bytes body;
};

void finish_request(WebKitURISchemeRequest* request, SchemeResponse response);

// The same with a body read from `body` as the page takes it; `length` bytes.
void finish_request_streaming(WebKitURISchemeRequest* request, SchemeResponse head, GInputStream* body,
                              std::uint64_t length);

}  // namespace papyra::shell
