#include "update/http_get.hpp"

#include <cctype>
#include <cstdlib>
#include <memory>

#include <curl/curl.h>

#include "update/ca_bundle.hpp"

namespace papyra::update {
namespace {

struct EasyCleanup {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;

void initialise_curl_once() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)initialised;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

long current_status(CURL* handle) {
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

// libcurl reads only the lower-case `http_proxy` for plain http (a CGI
// program gets a request's "Proxy:" header as HTTP_PROXY); a desktop
// program's environment is its user's, so the upper-case form counts too.
// Every other case is left to libcurl, no_proxy included.
const char* proxy_for(std::string_view url) {
    if (!starts_with_ignoring_case(url, "http://") || std::getenv("http_proxy") != nullptr) return nullptr;
    const char* upper = std::getenv("HTTP_PROXY");
    return upper != nullptr && *upper != '\0' ? upper : nullptr;
}

// What one transfer's callbacks share.
struct Transfer {
    Transfer(CURL* curl, const HttpGetHandlers& callbacks, std::stop_token token)
        : handle(curl), handlers(callbacks), stop(std::move(token)) {}

    CURL* handle;
    const HttpGetHandlers& handlers;
    std::stop_token stop;
    bool location_in_block = false;
    bool redirected = false;  // this hop's response is a redirect, its body is not the caller's
    bool head_delivered = false;
    bool stopped_by_handler = false;

    // Headers arrive as blocks, one per response (100 Continue, the answer);
    // a redirect's block is not the final response's.
    void end_of_header_block() {
        const long status = current_status(handle);
        const bool informational = status >= 100 && status < 200;
        redirected = status >= 300 && status < 400 && status != 304 && location_in_block;
        location_in_block = false;
        if (informational || redirected) return;
        deliver_head(status);
    }

    void deliver_head(long status) {
        head_delivered = true;
        curl_off_t length = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        ResponseHead head{
            status, length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length)) : std::nullopt};
        if (!handlers.on_head(head)) stopped_by_handler = true;
    }

    static size_t on_header(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::string_view line(data, size * count);
        if (starts_with_ignoring_case(line, "http/"))
            transfer.location_in_block = false;
        else if (starts_with_ignoring_case(line, "location:"))
            transfer.location_in_block = true;
        else if (line == "\r\n" || line == "\n")
            transfer.end_of_header_block();
        return transfer.stopped_by_handler ? 0 : line.size();
    }

    static size_t on_body(char* data, size_t size, size_t count, void* user) {
        auto& transfer = *static_cast<Transfer*>(user);
        const std::string_view chunk(data, size * count);
        if (transfer.redirected) return chunk.size();
        if (!transfer.head_delivered) transfer.deliver_head(current_status(transfer.handle));
        if (transfer.stopped_by_handler || !transfer.handlers.on_chunk(chunk)) {
            transfer.stopped_by_handler = true;
            return CURL_WRITEFUNC_ERROR;
        }
        return chunk.size();
    }

    static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(user)->stop.stop_requested() ? 1 : 0;
    }
};

void set_options(CURL* handle, const HttpGetOptions& options, Transfer& transfer, char* error_buffer) {
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, options.user_agent.c_str());
    // Also what a redirect may lead to: each hop is a request of its own.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    if (options.connect_timeout) {
        curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout->count()));
    }
    // Worker threads must not take signals for the resolver's time-outs.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);

    // Only the built-in roots; neither the system's folder nor its bundle.
    const auto pem = ca_bundle_pem();
    curl_blob roots{const_cast<char*>(pem.data()), pem.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(handle, CURLOPT_CAINFO_BLOB, &roots);
    curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);

    // A proxy's own CONNECT answer is not the server's response.
    curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
}

}  // namespace

// Redirects are followed here rather than by libcurl, so that each hop's
// proxy is chosen for its own scheme (see `proxy_for`).
HttpGetOutcome http_get(const HttpGetOptions& options, const HttpGetHandlers& handlers, std::stop_token stop) {
    initialise_curl_once();
    EasyHandle handle(curl_easy_init());
    if (!handle) return {HttpGetEnd::no_client, "the HTTP client could not be created"};

    Transfer transfer(handle.get(), handlers, stop);
    char error_buffer[CURL_ERROR_SIZE] = {};
    set_options(handle.get(), options, transfer, error_buffer);
    const auto deadline = std::chrono::steady_clock::now() + options.timeout;
    std::string url = options.url;
    for (long hop = 0;; ++hop) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return {HttpGetEnd::failed_before_head, "Operation timed out"};
        curl_easy_setopt(handle.get(), CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle.get(), CURLOPT_PROXY, proxy_for(url));
        curl_easy_setopt(handle.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(left.count()));
        transfer.redirected = false;
        error_buffer[0] = '\0';
        const CURLcode code = curl_easy_perform(handle.get());

        if (transfer.stopped_by_handler) return {HttpGetEnd::stopped, {}};
        if (code == CURLE_ABORTED_BY_CALLBACK && stop.stop_requested()) return {HttpGetEnd::cancelled, {}};
        if (code != CURLE_OK) {
            std::string message = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code);
            return {transfer.head_delivered ? HttpGetEnd::failed_in_body : HttpGetEnd::failed_before_head,
                    std::move(message)};
        }
        if (!transfer.redirected) break;
        const char* next = nullptr;
        curl_easy_getinfo(handle.get(), CURLINFO_REDIRECT_URL, &next);
        if (next == nullptr) return {HttpGetEnd::failed_before_head, "a redirect without a usable Location"};
        if (hop == options.max_redirects) {
            return {HttpGetEnd::failed_before_head,
                    "Maximum (" + std::to_string(options.max_redirects) + ") redirects followed"};
        }
        url = next;
    }
    // Defensive: a complete response whose head curl never ended with a blank line.
    if (!transfer.head_delivered) {
        transfer.deliver_head(current_status(handle.get()));
        if (transfer.stopped_by_handler) return {HttpGetEnd::stopped, {}};
    }
    return {HttpGetEnd::completed, {}};
}

}  // namespace papyra::update
