/*
 * Answers the page's requests on the custom scheme. handle_ipc_request settles preflights, checks
 * the invoke key, and then routes by method and path to a parked body, the clipboard list or a
 * command. Parked bodies and refusals are answered at once. Clipboard and command replies come
 * through callbacks, which hold their own reference to the request until then.
 */
#include "shell/ipc_scheme.hpp"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/app_origin.hpp"
#include "core/percent_decoding.hpp"
#include "ipc/memory_guard.hpp"
#include "ipc/wire.hpp"
#include "platform/glib_handle.hpp"
#include "shell/clipboard_files.hpp"
#include "shell/page_call.hpp"
#include "shell/scheme_response.hpp"

namespace papyra::shell {
namespace {

constexpr std::string_view kChannelPrefix = "/__channel__/";
constexpr std::string_view kClipboardFilesPath = "/__clipboard_files__";

std::vector<std::pair<std::string, std::string>> cors_headers(WebKitURISchemeRequest* request) {
    std::vector<std::pair<std::string, std::string>> headers{
        {"Access-Control-Allow-Origin", std::string(kAppOrigin)},
        {"Access-Control-Allow-Methods", "GET, POST, OPTIONS"},
        {"Cache-Control", "no-store"},
    };
    SoupMessageHeaders* asked = webkit_uri_scheme_request_get_http_headers(request);
    const char* wanted = asked ? soup_message_headers_get_one(asked, "Access-Control-Request-Headers") : nullptr;
    // The invoke key travels in a custom header, and the browser sends such a header across
    // origins only if the preflight reply allows it by name. The names asked for are therefore
    // echoed.
    if (wanted != nullptr) headers.emplace_back("Access-Control-Allow-Headers", wanted);
    return headers;
}

void refuse(WebKitURISchemeRequest* request) {
    // The refusal carries the CORS headers too, so the page can read the 403 instead of seeing
    // only a failed fetch.
    finish_request(request, SchemeResponse{403, "text/plain", cors_headers(request), {}});
}

// A broken escape names no command and no parked body.
std::string unescape(std::string_view text) { return percent_decode(text).value_or(std::string()); }

ipc::Bytes read_body(WebKitURISchemeRequest* request) {
    ipc::Bytes body;
    auto stream = adopt(webkit_uri_scheme_request_get_http_body(request));
    // A request without a body gives empty bytes, not an error.
    if (!stream) return body;
    std::vector<std::uint8_t> chunk(64 * 1024);
    for (;;) {
        const gssize read = g_input_stream_read(stream.get(), chunk.data(), chunk.size(), nullptr, nullptr);
        if (read <= 0) break;
        // A read may fill only part of the chunk, so only the bytes read are appended. This growth
        // can run out of memory, which is why run_command calls read_body inside
        // run_within_memory.
        body.insert(body.end(), chunk.begin(), chunk.begin() + read);
    }
    return body;
}

// Header names are case-insensitive in HTTP; lower-casing them lets the key check use one
// spelling. If names collide, the later value replaces the earlier one.
std::map<std::string, std::string> lower_case_headers(WebKitURISchemeRequest* request) {
    std::map<std::string, std::string> result;
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    if (headers == nullptr) return result;
    soup_message_headers_foreach(
        headers,
        [](const char* name, const char* value, gpointer data) {
            std::string key(name);
            std::transform(key.begin(), key.end(), key.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            (*static_cast<std::map<std::string, std::string>*>(data))[key] = value;
        },
        &result);
    return result;
}

void serve_channel(WebKitURISchemeRequest* request, Application::State& state, std::string_view id) {
    auto bytes = state.byte_channel.take(unescape(id));
    // An id that yields no bytes gets the same 403 as a bad key.
    if (!bytes) return refuse(request);
    finish_request(request, SchemeResponse{200, "application/octet-stream", cors_headers(request), std::move(*bytes)});
}

void serve_clipboard_files(WebKitURISchemeRequest* request, Application::State& state) {
    // WebKit's request has to outlive this function, so a reference is taken. The shared_ptr lets
    // every copy of the callback share it, and it is dropped with the last copy.
    auto pending = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(
        WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
    read_clipboard_files(state, [pending, headers = cors_headers(request)](const nlohmann::json& reply) {
        const auto text = reply.dump();
        finish_request(pending->get(),
                       SchemeResponse{200, "application/json", headers, ipc::Bytes(text.begin(), text.end())});
    });
}

void run_command(WebKitURISchemeRequest* request, Application::State& state, std::string_view encoded_key,
                 std::map<std::string, std::string> headers) {
    // The request stays alive until the reply, which may come from a service thread.
    auto pending = std::make_shared<GObjectPtr<WebKitURISchemeRequest>>(
        WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)));
    auto response_headers = cors_headers(request);
    auto deliver = [pending, response_headers](const std::string& envelope) {
        // The status is 200 even for a failed command; the error is told inside the envelope.
        finish_request(pending->get(), SchemeResponse{200, "application/json", response_headers,
                                                      ipc::Bytes(envelope.begin(), envelope.end())});
    };

    ipc::InvokeRequest call;
    // encoded_key is a view into the caller's path string, so it is decoded into the call's own
    // string before this function returns.
    call.command_key = unescape(encoded_key);
    // A body larger than memory fails this call, not the program.
    if (!ipc::run_within_memory([&] { call.body = read_body(request); }))
        return deliver(ipc::encode_reply(ipc::reply_error(ipc::kOutOfMemory), state.byte_channel));
    // The key has done its work in handle_ipc_request; it is removed so that it isn't passed on
    // with the command's headers.
    headers.erase("papyra-invoke-key");
    call.headers = std::move(headers);
    dispatch_page_call(state, std::move(call), webkit_uri_scheme_request_get_web_view(request), std::move(deliver));
}

void handle_ipc_request(WebKitURISchemeRequest* request, gpointer data) {
    auto& state = *static_cast<Application::State*>(data);
    const std::string method = webkit_uri_scheme_request_get_http_method(request)
                                   ? webkit_uri_scheme_request_get_http_method(request)
                                   : "GET";
    // Browsers send a preflight without the custom header's value, so it must be answered before
    // the key is checked, or no later request would be sent.
    if (method == "OPTIONS") {
        finish_request(request, SchemeResponse{204, "text/plain", cors_headers(request), {}});
        return;
    }
    auto headers = lower_case_headers(request);
    const auto key = headers.find("papyra-invoke-key");
    // The check comes before the path is looked at, so a request without the right key reaches
    // none of the handlers.
    if (key == headers.end() || key->second != state.invoke_key) return refuse(request);
    const std::string path = webkit_uri_scheme_request_get_path(request);
    if (method == "GET" && path.starts_with(kChannelPrefix)) {
        // "/__channel__/42" leaves "42" as the id, since the prefix includes the closing slash.
        return serve_channel(request, state, std::string_view(path).substr(kChannelPrefix.size()));
    }
    if (method == "GET" && path == kClipboardFilesPath) return serve_clipboard_files(request, state);
    // The path "/" alone names no command and is refused; "/save" runs the command key "save".
    if (method == "POST" && path.size() > 1) {
        return run_command(request, state, std::string_view(path).substr(1), std::move(headers));
    }
    refuse(request);
}

}  // namespace

void register_ipc_scheme(WebKitWebContext* context, Application::State& state) {
    // handle_ipc_request gets the address of state with each request, so state must outlive the
    // context's use of the scheme. The null destroy function means the context doesn't free it.
    webkit_web_context_register_uri_scheme(context, std::string(kIpcScheme).c_str(), handle_ipc_request, &state,
                                           nullptr);
}

}  // namespace papyra::shell
