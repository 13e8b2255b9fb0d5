/*
 * Pins the values app_settings() returns: each test calls it anew and compares the fields with
 * literals, so a deliberate change of a setting has to be repeated here. The policy and the window
 * title are joined with the macros PAPYRA_UPDATE_HOST and PAPYRA_AUTHOR_CREDIT at compile time,
 * which works only while both expand to string literals.
 */
#include "context/app_settings.hpp"

#include <gtest/gtest.h>

namespace papyra {
namespace {

TEST(AppSettings, IdentityScopeAndServiceSettings) {
    const auto settings = app_settings();
    EXPECT_EQ(settings.product_name, "纸莎簿");
    EXPECT_EQ(settings.version, "0.2.1");
    EXPECT_EQ(settings.identifier, "com.papyra.local");
    EXPECT_FALSE(settings.freeze_prototype);
    EXPECT_FALSE(settings.with_global_api);
    EXPECT_TRUE(settings.asset_protocol_enabled);
    // Vector equality takes order into account, so the same four patterns in another order would
    // fail.
    EXPECT_EQ(settings.asset_scope.allow,
              (std::vector<std::string>{"$APPDATA/**", "$APPLOCALDATA/**", "$APPLOG/**", "$CACHE/**"}));
    EXPECT_TRUE(settings.asset_scope.deny.empty());
    // The serialised text is compared, so spacing and nesting count as well as the values.
    EXPECT_EQ(settings.plugin_settings.dump(), R"({"sql":{"preload":["sqlite:papyra.db"]}})");
}

TEST(AppSettings, ContentSecurityPolicy) {
    EXPECT_EQ(app_settings().content_security_policy,
              "default-src 'self' ipc: ipc://localhost; "
              "img-src 'self' asset: asset://localhost blob: data: http://127.0.0.1:*; "
              "media-src 'self' asset: asset://localhost blob: data: http://127.0.0.1:*; "
              "connect-src 'self' ipc: ipc://localhost http://www." PAPYRA_UPDATE_HOST " http://" PAPYRA_UPDATE_HOST
              " https://www." PAPYRA_UPDATE_HOST " https://" PAPYRA_UPDATE_HOST);
}

TEST(AppSettings, MainWindow) {
    const auto settings = app_settings();
    // This has to stop the test, because front() on an empty vector is undefined.
    ASSERT_EQ(settings.windows.size(), 1u);
    const auto& window = settings.windows.front();
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.url, "index.html");
    // The title repeats the version, so a new version number changes this line as well as the
    // identity test.
    EXPECT_EQ(window.title, "纸莎簿     Version：0.2.1     作者：" PAPYRA_AUTHOR_CREDIT);
    EXPECT_EQ(window.width, 1200);
    EXPECT_EQ(window.height, 800);
    EXPECT_EQ(window.min_width, 900);
    EXPECT_EQ(window.min_height, 600);
    // Passes only if all four limits and positions convert to false.
    EXPECT_FALSE(window.max_width || window.max_height || window.x || window.y);
    struct Flag {
        const char* name;
        bool value;
        bool expected;
    };
    const Flag flags[] = {
        {"create", window.create, true},
        {"center", window.center, true},
        {"maximized", window.maximized, true},
        {"fullscreen", window.fullscreen, false},
        {"resizable", window.resizable, true},
        {"maximizable", window.maximizable, true},
        {"minimizable", window.minimizable, true},
        {"closable", window.closable, true},
        {"decorations", window.decorations, true},
        {"shadow", window.shadow, true},
        {"transparent", window.transparent, false},
        {"visible", window.visible, true},
        {"focus", window.focus, true},
        {"focusable", window.focusable, true},
        {"always_on_top", window.always_on_top, false},
        {"skip_taskbar", window.skip_taskbar, false},
        {"content_protected", window.content_protected, false},
        {"drag_drop_enabled", window.drag_drop_enabled, true},
        {"zoom_hotkeys_enabled", window.zoom_hotkeys_enabled, false},
        {"incognito", window.incognito, false},
        {"use_https_scheme", window.use_https_scheme, false},
    };
    // The name is printed because a bare true/false mismatch from a loop would not tell which flag
    // differs.
    for (const auto& flag : flags) EXPECT_EQ(flag.value, flag.expected) << flag.name;
}

}  // namespace
}  // namespace papyra
