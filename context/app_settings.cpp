#include "context/app_settings.hpp"

#include <string>
#include <string_view>

#include "core/app_origin.hpp"

namespace papyra {
namespace {

constexpr std::string_view kProductName = "纸莎簿";
constexpr std::string_view kAssetOrigin = "asset://localhost";
constexpr std::string_view kUpdateHost = PAPYRA_UPDATE_HOST;

WindowSettings main_window(const std::string& product_name, const std::string& version) {
    WindowSettings window;
    window.label = "main";
    window.create = true;
    window.url = "index.html";
    window.title = product_name + "     Version：" + version + "     作者：" + PAPYRA_AUTHOR_CREDIT;
    window.width = 1200;
    window.height = 800;
    window.min_width = 900;
    window.min_height = 600;
    window.center = true;
    window.maximized = true;
    return window;
}

// The interface reaches the host over ipc: and shows user files over asset:;
// beyond that it may only talk to the update server. script-src is added when
// the page is served, with the hashes of the shell's start-up scripts.
std::string content_security_policy() {
    const std::string ipc_sources = "'self' ipc: " + std::string(kIpcOrigin);
    const std::string image_sources = "'self' asset: " + std::string(kAssetOrigin) + " blob: data:";
    const std::string host(kUpdateHost);
    const std::string update_origins =
        "http://www." + host + " http://" + host + " https://www." + host + " https://" + host;
    // Images and the player load stored files from the shell's loopback
    // server, whose port is chosen when it starts.
    const std::string media_sources = image_sources + " http://127.0.0.1:*";
    return "default-src " + ipc_sources + "; img-src " + media_sources + "; media-src " + media_sources +
           "; connect-src " + ipc_sources + " " + update_origins;
}

}  // namespace

AppSettings app_settings() {
    AppSettings settings;
    settings.product_name = std::string(kProductName);
    settings.version = kAppVersion.to_string();
    settings.identifier = "com.papyra.local";
    settings.windows.push_back(main_window(settings.product_name, settings.version));
    settings.content_security_policy = content_security_policy();
    settings.freeze_prototype = false;
    settings.with_global_api = false;
    settings.asset_protocol_enabled = true;
    settings.asset_scope.allow = {"$APPDATA/**", "$APPLOCALDATA/**", "$APPLOG/**", "$CACHE/**"};
    settings.build.dev_url = "http://localhost:5173";
    settings.build.frontend_dist = "ui-dist";
    settings.build.bundle_icons = {"ui/public/0.png"};
    settings.plugin_settings = {{"sql", {{"preload", nlohmann::json::array({kDatabaseUrl})}}}};
    return settings;
}

}  // namespace papyra
