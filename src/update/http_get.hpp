// One HTTP GET with libcurl, shared by the manifest fetch and the installer
// download: redirects, time-outs, the built-in root certificates, proxies
// from the standard environment variables, and the response delivered as a
// head (final status, declared length) and then body chunks as they arrive.
// Only "http" and "https" are spoken, on the first request and on redirects.
// Proxies come from http_proxy (or HTTP_PROXY), https_proxy, all_proxy and
// no_proxy, each in either case, as a hop's scheme asks.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace papyra::update {

struct HttpGetOptions {
    std::string url;
    std::string user_agent;
    std::chrono::milliseconds timeout;  // the whole exchange, last body byte included
    std::optional<std::chrono::milliseconds> connect_timeout;
    long max_redirects = 0;
};

struct ResponseHead {
    long status = 0;
    std::optional<std::uint64_t> content_length;
};

// Either handler returns false to end the transfer at once.
struct HttpGetHandlers {
    std::function<bool(const ResponseHead&)> on_head;
    std::function<bool(std::string_view chunk)> on_chunk;
};

enum class HttpGetEnd {
    completed,           // the whole body arrived
    stopped,             // a handler returned false
    cancelled,           // the stop token was triggered
    no_client,           // the client could not be created
    failed_before_head,  // no final response head (address, lookup, connect, TLS, redirects, time-out)
    failed_in_body,      // the head arrived, the body did not arrive whole
};

struct HttpGetOutcome {
    HttpGetEnd end;
    std::string message;  // the client's description of a failure
};

HttpGetOutcome http_get(const HttpGetOptions& options, const HttpGetHandlers& handlers, std::stop_token stop);

}  // namespace papyra::update
