// The record the host starts from: configuration, interface files, default
// window icon, package information and permission tables. Built once, on the
// context thread, and read-only afterwards.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "context/asset_table.hpp"
#include "permissions/permission_table.hpp"

namespace papyra {

// What one window is created with. A default holds wherever main_window in app_settings.cpp leaves
// the field alone, so changing one here can change the main window too.
struct WindowSettings {
    std::string label;
    bool create = true;
    std::string url;  // an asset of the table, "index.html"
    std::string title;
    double width = 800;
    double height = 600;
    // An empty optional means that no value was configured, which zero could not express: the main
    // window sets 900 by 600 as its minimum and leaves the maximum and the position empty.
    std::optional<double> min_width;
    std::optional<double> min_height;
    std::optional<double> max_width;
    std::optional<double> max_height;
    std::optional<double> x;
    std::optional<double> y;
    bool center = false;
    bool maximized = false;
    bool fullscreen = false;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool decorations = true;
    bool shadow = true;
    bool transparent = false;
    bool visible = true;
    bool focus = true;
    bool focusable = true;
    bool always_on_top = false;
    bool skip_taskbar = false;
    bool content_protected = false;
    bool drag_drop_enabled = true;
    bool zoom_hotkeys_enabled = false;
    bool incognito = false;
    bool use_https_scheme = false;
};

struct AssetScope {
    std::vector<std::string> allow;  // path patterns, "$APPDATA/**"
    std::vector<std::string> deny;
};

struct BuildValues {
    std::string dev_url;
    std::string frontend_dist;
    std::vector<std::string> bundle_icons;
};

struct AppSettings {
    std::string product_name;
    std::string version;
    std::string identifier;
    std::vector<WindowSettings> windows;
    std::string content_security_policy;
    bool freeze_prototype = false;
    bool with_global_api = false;
    bool asset_protocol_enabled = true;
    AssetScope asset_scope;
    // Keyed by service name, with the database URL under "sql" and then "preload". It starts as an
    // empty object because a default json value is null.
    nlohmann::json plugin_settings = nlohmann::json::object();
    BuildValues build;
};

// pixels holds width * height * 4 bytes with no padding between rows, so pixel (x, y) starts at (y
// * width + x) * 4. In an image 32 pixels wide, (1, 2) starts at byte 260.
struct RgbaImage {
    std::vector<std::uint8_t> pixels;  // red, green, blue, alpha per pixel, rows from the top
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct SemanticVersion {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t patch = 0;

    std::string to_string() const;
};

struct PackageInfo {
    std::string name;
    SemanticVersion version;
    std::string authors;
    std::string description;
    std::string package_name;
};

// generate_app_context fills this with designated initialisers, which C++ accepts only in
// declaration order, so reordering the fields here means reordering them there as well.
struct AppContext {
    AppSettings settings;
    AssetTable assets;
    std::optional<RgbaImage> default_window_icon;
    PackageInfo package;
    PermissionTable permissions;
};

AppContext generate_app_context(AssetTable assets);

}  // namespace papyra
