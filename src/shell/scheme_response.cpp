/*
 * Answers a custom-scheme request from a stream, with status, type and headers. A body held in
 * memory is first wrapped as a stream and then takes the same path as a streamed one. Ownership of
 * those bytes passes to GLib, which frees them once the last reference to them is dropped.
 */
#include "shell/scheme_response.hpp"

#include <memory>

#include "platform/glib_handle.hpp"
#include "platform/heap_release.hpp"

namespace papyra::shell {

void finish_request(WebKitURISchemeRequest* request, SchemeResponse response) {
    // GLib takes the body over without copying it; large images stay single.
    auto body = std::make_unique<ipc::Bytes>(std::move(response.body));
    // Pointer and size are read before the call below: the order in which arguments are evaluated
    // is not fixed, and release() empties the unique_ptr.
    const auto* data = body->data();
    const auto size = body->size();
    GBytesPtr bytes(g_bytes_new_with_free_func(
        data, size,
        [](gpointer owned) {
            std::unique_ptr<ipc::Bytes> freed(static_cast<ipc::Bytes*>(owned));
            // The size is noted while the buffer still exists; the heap is trimmed only after the
            // buffer is freed, or there would be nothing to give back.
            const bool large = freed->size() >= platform::kLargeBlock;
            freed.reset();
            if (large) platform::release_free_heap();
        },
        body.release()));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    // The body has been moved out of the response by now; only its status, type and headers are
    // still used.
    finish_request_streaming(request, std::move(response), stream.get(), size);
}

void finish_request_streaming(WebKitURISchemeRequest* request, SchemeResponse head, GInputStream* body,
                              std::uint64_t length) {
    auto reply = adopt(webkit_uri_scheme_response_new(body, static_cast<gint64>(length)));
    webkit_uri_scheme_response_set_status(reply.get(), head.status, nullptr);
    webkit_uri_scheme_response_set_content_type(reply.get(), head.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : head.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace papyra::shell
