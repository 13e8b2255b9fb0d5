/*
 * Collects a response body through two handlers that can each end the transfer, then turns the way
 * it ended into text or an error. The handlers write to locals by reference, which works because
 * `http_get` gives its outcome before those locals go away.
 */
#include "update/text_fetch.hpp"

#include <chrono>

#include "services/fs/utf8_text.hpp"
#include "update/http_get.hpp"

namespace papyra::update {
namespace {

constexpr std::chrono::seconds FETCH_TIMEOUT{8};
constexpr long FETCH_MAX_REDIRECTS = 5;
constexpr char kUserAgent[] = "Papyra-UpdateCheck/1.0";

}  // namespace

Result<std::string> fetch_text(const std::string& url, std::stop_token stop) {
    std::string body;
    std::string refusal;
    const HttpGetHandlers handlers{
        [&refusal](const ResponseHead& head) {
            if (head.status >= 200 && head.status <= 299) return true;
            refusal = "HTTP " + std::to_string(head.status);
            return false;
        },
        [&body, &refusal](std::string_view chunk) {
            // Subtracting cannot wrap, as `body` never grows past the limit. With 4194000 bytes
            // held, a chunk of 304 still fits and one of 305 ends the transfer.
            if (chunk.size() > FETCH_MAX_BODY_BYTES - body.size()) {
                refusal = "response larger than 4 MiB";
                return false;
            }
            body.append(chunk);
            return true;
        },
    };
    const auto outcome = http_get({url, kUserAgent, FETCH_TIMEOUT, std::nullopt, FETCH_MAX_REDIRECTS}, handlers, stop);
    switch (outcome.end) {
        case HttpGetEnd::completed:
            return services::fs::valid_utf8(body);
        case HttpGetEnd::stopped:
            // Each handler fills `refusal` before it returns false, so the reason is known here.
            return make_error(refusal);
        case HttpGetEnd::cancelled:
            return make_error("the application is closing");
        case HttpGetEnd::no_client:
        case HttpGetEnd::failed_before_head:
        case HttpGetEnd::failed_in_body:
            return make_error(outcome.message);
    }
    return make_error(outcome.message);
}

}  // namespace papyra::update
