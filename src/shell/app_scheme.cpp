/*
 * Serves the interface's files to the web view: each request's path is looked up in the asset
 * table and answered with the body, its type and status 200 or 404. A Content-Security-Policy
 * header is added only when the lookup supplies one.
 */
#include "shell/app_scheme.hpp"

#include <string>

#include "assets/asset_server.hpp"
#include "core/app_origin.hpp"
#include "shell/scheme_response.hpp"

namespace papyra::shell {
namespace {

void handle_app_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& state = *static_cast<const Application::State*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto asset = assets::serve_asset(state.context.assets, state.context.settings.content_security_policy,
                                     path == nullptr ? "" : path);
    SchemeResponse response{asset.found ? 200u : 404u, std::move(asset.content_type), {}, std::move(asset.body)};
    if (asset.content_security_policy) {
        response.headers.emplace_back("Content-Security-Policy", std::move(*asset.content_security_policy));
    }
    finish_request(request, std::move(response));
}

}  // namespace

void register_app_scheme(WebKitWebContext* context, Application::State& state) {
    // WebKit keeps the bare pointer to the state and is given no destroy function, so the state
    // has to outlive the requests made through this context.
    webkit_web_context_register_uri_scheme(context, std::string(kAppScheme).c_str(), handle_app_request, &state,
                                           nullptr);
}

}  // namespace papyra::shell
