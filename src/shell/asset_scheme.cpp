#include "shell/asset_scheme.hpp"

#include <cstdio>
#include <optional>
#include <string>

#include "assets/user_file_server.hpp"
#include "core/app_origin.hpp"
#include "ipc/invoke_key.hpp"
#include "shell/file_part_stream.hpp"
#include "shell/page_call.hpp"
#include "shell/scheme_response.hpp"

namespace papyra::shell {
namespace {

void handle_asset_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& scope = *static_cast<const assets::AssetScopeMatcher*>(data);
    // Only the interface's own pages may read the user's files.
    if (!is_app_page_url(page_address(webkit_uri_scheme_request_get_web_view(request)))) {
        finish_request(request, SchemeResponse{403, "text/plain", {}, {}});
        return;
    }
    std::optional<std::string> range;
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        if (const char* value = soup_message_headers_get_one(headers, "Range")) range = value;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto file = assets::serve_user_file(scope, path == nullptr ? "" : path, range);
    file.headers.emplace_back("Access-Control-Allow-Origin", std::string(kAppOrigin));
    SchemeResponse head{file.status, std::move(file.content_type), std::move(file.headers), {}};
    if (!file.body) return finish_request(request, std::move(head));
    const auto length = file.body->length;
    auto stream = file_part_stream(std::move(*file.body));
    finish_request_streaming(request, std::move(head), stream.get(), length);
}

// The player cannot load the asset scheme (see media_file_server.hpp), and
// the web view reads a scheme's answer in small pieces on the window's
// thread, which makes large images slow; both get the stored-file folders,
// and nothing else, over loopback http.
void start_media_server(Application::State& state) {
    const AssetScope stored_files{{"$APPDATA/page-assets/**", "$APPDATA/page-attachments/**"}, {}};
    auto server = assets::MediaFileServer::start(assets::AssetScopeMatcher(stored_files, state.directories),
                                                 ipc::generate_invoke_key());
    if (!server) {
        std::fprintf(stderr, "papyra: audio and video will not play inline: %s\n", server.error().c_str());
        return;
    }
    state.media_server = std::move(*server);
}

}  // namespace

std::string media_base_url(const Application::State& state) {
    return state.media_server ? state.media_server->base_url() : std::string();
}

void register_asset_scheme(WebKitWebContext* context, Application::State& state) {
    if (!state.context.settings.asset_protocol_enabled) return;
    state.asset_scope.emplace(state.context.settings.asset_scope, state.directories);
    start_media_server(state);
    webkit_web_context_register_uri_scheme(context, std::string(kAssetScheme).c_str(), handle_asset_request,
                                           &*state.asset_scope, nullptr);
}

}  // namespace papyra::shell
