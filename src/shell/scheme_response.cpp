#include "shell/scheme_response.hpp"

#include <memory>

#include "platform/glib_handle.hpp"

namespace papyra::shell {

void finish_request(WebKitURISchemeRequest* request, SchemeResponse response) {
    // GLib takes the body over without copying it; large images stay single.
    auto body = std::make_unique<ipc::Bytes>(std::move(response.body));
    const auto* data = body->data();
    const auto size = body->size();
    GBytesPtr bytes(g_bytes_new_with_free_func(
        data, size, [](gpointer owned) { std::unique_ptr<ipc::Bytes>(static_cast<ipc::Bytes*>(owned)); },
        body.release()));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto reply = adopt(webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
    webkit_uri_scheme_response_set_status(reply.get(), response.status, nullptr);
    webkit_uri_scheme_response_set_content_type(reply.get(), response.content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    for (const auto& [name, value] : response.headers) {
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(reply.get(), headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

}  // namespace papyra::shell
