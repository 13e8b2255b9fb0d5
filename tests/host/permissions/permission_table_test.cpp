/*
 * Compares the tables from build_permission_table with lists written out by hand. The tests go
 * from the manifests, which define permissions and sets, to what results from them: allowed
 * commands, numbered command scopes and global scopes. Most of them read the Linux table held by
 * the fixture; the last one builds the Windows table too and shows that only the file scope
 * differs among the parts it compares. Many comparisons include order, so a reordered grant or
 * pattern fails as surely as a lost one.
 */
#include "permissions/build_permission_table.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace papyra {
namespace {

// Builds the full key of each command, for example "sql" and "close" give "plugin:sql|close".
std::vector<std::string> plugin_keys(const std::string& service, const std::vector<std::string>& commands) {
    std::vector<std::string> keys;
    for (const auto& command : commands) keys.push_back("plugin:" + service + "|" + command);
    return keys;
}

// The three names at the start are bare commands without a plugin prefix. The rest is grouped by
// service, and the groups need no particular order because the result is sorted at the end.
std::vector<std::string> expected_allowed_keys() {
    std::vector<std::string> keys{"download_update_installer", "fetch_text_url", "launch_update_installer"};
    const std::vector<std::pair<std::string, std::vector<std::string>>> services{
        {"archive",
         {"finish_staging", "read_manifest", "readable_files", "record_moves", "recorded_staging", "stage_entries",
          "write_backup"}},
        {"app",
         {"bundle_type", "identifier", "name", "register_listener", "remove_listener", "supports_multiple_windows",
          "version", "shell_version"}},
        {"dialog", {"message", "open", "save"}},
        {"event", {"emit", "emit_to", "listen", "unlisten"}},
        {"fs",
         {"copy_file", "exists", "mkdir", "open", "read", "read_dir", "read_file", "read_text_file",
          "read_text_file_lines", "read_text_file_lines_next", "remove", "stat", "write", "write_file", "write_text_file"}},
        {"image", {"from_bytes", "from_path", "new", "rgba", "size"}},
        {"menu",
         {"append", "create_default", "get", "insert", "is_checked", "is_enabled", "items", "new", "popup", "prepend",
          "remove", "remove_at", "set_accelerator", "set_as_app_menu", "set_as_help_menu_for_nsapp",
          "set_as_window_menu", "set_as_windows_menu_for_nsapp", "set_checked", "set_enabled", "set_icon", "set_text",
          "text"}},
        {"opener", {"open_path", "open_url", "reveal_item_in_dir"}},
        {"path",
         {"basename", "dirname", "extname", "is_absolute", "join", "normalize", "resolve", "resolve_directory"}},
        {"resources", {"close"}},
        {"sql", {"close", "execute", "load", "select"}},
        {"stored-files", {"store", "store_handed"}},
        {"tray",
         {"get_by_id", "new", "remove_by_id", "set_icon", "set_icon_as_template", "set_icon_with_as_template",
          "set_menu", "set_show_menu_on_left_click", "set_temp_dir_path", "set_title", "set_tooltip", "set_visible"}},
        {"webview", {"get_all_webviews", "internal_toggle_devtools", "webview_position", "webview_size"}},
        {"window",
         {"activity_name", "available_monitors", "current_monitor", "cursor_position", "get_all_windows",
          "inner_position", "inner_size", "is_always_on_top", "is_closable", "is_decorated", "is_enabled",
          "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
          "is_resizable", "is_visible", "monitor_from_point", "outer_position", "outer_size", "primary_monitor",
          "scale_factor", "scene_identifier", "theme", "title", "internal_toggle_maximize", "center", "maximize",
          "set_decorations", "set_max_size", "set_min_size", "set_resizable", "set_size"}},
    };
    for (const auto& [service, commands] : services) {
        const auto more = plugin_keys(service, commands);
        keys.insert(keys.end(), more.begin(), more.end());
    }
    // Needed because the groups are not in key order: "archive" is listed before "app", yet
    // "plugin:app|" sorts before "plugin:archive|". The caller compares this list element by
    // element with the keys of the table.
    std::ranges::sort(keys);
    return keys;
}

// Returns the keys in the map's own iteration order and ignores the values. It is a template so
// that it serves maps of manifests, permissions, grants and scopes alike.
template <class Map>
std::vector<std::string> keys_of(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

// Keeps the order of the patterns and leaves variables such as $APPDATA as they are; the tables
// hold the patterns unresolved.
std::vector<ScopeEntry> paths(const std::vector<std::string>& patterns) {
    std::vector<ScopeEntry> entries;
    for (const auto& pattern : patterns) entries.push_back(ScopeEntry::path(pattern));
    return entries;
}

// GoogleTest makes a new fixture object for each test, so each one builds its own table. The
// member is const, so a test that wants to change a grant must copy it first.
class PermissionTableTest : public ::testing::Test {
protected:
    const PermissionTable table = build_permission_table(TargetPlatform::Linux);
};

TEST_F(PermissionTableTest, HoldsTheSeventeenManifestsWithTheirSizes) {
    // Written in sorted order: "_" comes before the lower-case letters, and "core" comes before
    // the longer keys that begin with it.
    const std::vector<std::string> keys{"__app-acl__",   "archive",       "core",          "core:app",      "core:event",
                                        "core:image",    "core:menu",     "core:path",     "core:resources",
                                        "core:tray",     "core:webview",  "core:window",   "dialog",
                                        "fs",            "opener",        "sql",           "stored-files"};
    EXPECT_EQ(keys_of(table.manifests), keys);
    EXPECT_TRUE(table.has_app_manifest);

    struct Size {
        const char* key;
        std::size_t permissions;
        std::size_t sets;
        std::size_t default_members;
    };
    // Sixteen of the seventeen manifests; "__app-acl__" is left out because the loop demands a
    // default set, which it lacks. An empty default set still counts as present, as "archive"
    // shows with 0 members. The 9 members of "core" equal the number of "core:" manifests.
    const Size sizes[] = {
        {"core", 0, 0, 9},          {"core:app", 32, 0, 8},   {"core:event", 8, 0, 4},    {"core:image", 10, 0, 5},
        {"core:menu", 44, 0, 22},   {"core:path", 16, 0, 8},  {"core:resources", 2, 0, 1}, {"core:tray", 24, 0, 12},
        {"core:webview", 36, 0, 4}, {"core:window", 158, 0, 28}, {"dialog", 10, 0, 3},   {"fs", 138, 153, 3},
        {"opener", 7, 0, 3},        {"sql", 8, 0, 3},         {"archive", 14, 0, 0},      {"stored-files", 4, 0, 2},
    };
    for (const auto& size : sizes) {
        const auto& manifest = table.manifests.at(size.key);
        EXPECT_EQ(manifest.permissions.size(), size.permissions) << size.key;
        EXPECT_EQ(manifest.permission_sets.size(), size.sets) << size.key;
        // Must come before the next check, which dereferences the optional. The assertion ends the
        // test at the first manifest without a default set.
        ASSERT_TRUE(manifest.default_set.has_value()) << size.key;
        EXPECT_EQ(manifest.default_set->members.size(), size.default_members) << size.key;
        EXPECT_FALSE(manifest.global_scope_schema.has_value()) << size.key;
    }

    // The application's own commands have allow permissions only, with no deny partners. The
    // permission name uses hyphens where the command uses underscores: "allow-fetch-text-url"
    // permits fetch_text_url.
    const auto& app = table.manifests.at("__app-acl__");
    EXPECT_FALSE(app.default_set.has_value());
    EXPECT_EQ(keys_of(app.permissions), (std::vector<std::string>{"allow-download-update-installer",
                                                                  "allow-fetch-text-url",
                                                                  "allow-launch-update-installer"}));
    EXPECT_EQ(app.permissions.at("allow-fetch-text-url").commands_allowed, std::vector<std::string>{"fetch_text_url"});
}

TEST_F(PermissionTableTest, ManifestsFollowTheAllowDenyRuleAndItsExceptions) {
    // The plain rule: "allow-" or "deny-" plus the command name with hyphens fills just one of the
    // two command lists. The cases after this pair are the exceptions.
    const auto& app = table.manifests.at("core:app");
    EXPECT_EQ(app.permissions.at("allow-shell-version").commands_allowed, std::vector<std::string>{"shell_version"});
    EXPECT_EQ(app.permissions.at("deny-set-dock-visibility").commands_denied,
              std::vector<std::string>{"set_dock_visibility"});
    EXPECT_TRUE(app.permissions.at("deny-set-dock-visibility").commands_allowed.empty());

    const auto& dialog = table.manifests.at("dialog");
    // Ask, confirm and message are three permissions for one command. Denying confirm therefore
    // denies message, the command that the other two rely on as well.
    for (const auto* name : {"allow-ask", "allow-confirm", "allow-message"}) {
        EXPECT_EQ(dialog.permissions.at(name).commands_allowed, std::vector<std::string>{"message"}) << name;
    }
    EXPECT_EQ(dialog.permissions.at("deny-confirm").commands_denied, std::vector<std::string>{"message"});

    const auto& fs = table.manifests.at("fs");
    // Allowing and denying are not mirror images here. The allow permission brings in open and
    // write as well, while the deny permission names write_file alone and leaves those two
    // untouched.
    EXPECT_EQ(fs.permissions.at("allow-write-file").commands_allowed,
              (std::vector<std::string>{"write_file", "open", "write"}));
    EXPECT_EQ(fs.permissions.at("deny-write-file").commands_denied, std::vector<std::string>{"write_file"});
    // Reading by lines takes two commands, one to begin and one for the next line, so a single
    // permission has to grant both.
    EXPECT_EQ(fs.permissions.at("allow-read-text-file-lines").commands_allowed,
              (std::vector<std::string>{"read_text_file_lines", "read_text_file_lines_next"}));
    EXPECT_EQ(fs.permissions.at("write-files").commands_allowed.size(), 9u);
    EXPECT_EQ(fs.permissions.at("write-all").commands_allowed.front(), "mkdir");
    EXPECT_EQ(fs.permissions.at("read-all").commands_allowed.size(), 14u);
    EXPECT_EQ(fs.permissions.at("deny-start-accessing-security-scoped-resource").commands_denied,
              std::vector<std::string>{"start_accessing_security_scoped_resource"});

    EXPECT_EQ(fs.permissions.at("scope-app-index").scope_allow,
              paths({"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}));
    EXPECT_EQ(fs.permissions.at("scope-document").scope_allow, paths({"$DOCUMENT", "$DOCUMENT/*"}));
    EXPECT_EQ(fs.permissions.at("scope-log-recursive").scope_allow, paths({"$LOG", "$LOG/**"}));
    // Scope permissions carry paths and no commands. They have an effect only next to a permission
    // that allows some command, which is why the sets below pair the two.
    EXPECT_TRUE(fs.permissions.at("scope-home").commands_allowed.empty());

    // The table was built for Linux and still holds this Windows permission. Manifests keep the
    // permissions of other platforms; the target decides later which of them reach the global
    // scopes.
    const auto& windows_only = fs.permissions.at("deny-webview-data-windows");
    EXPECT_EQ(windows_only.platforms, std::vector<TargetPlatform>{TargetPlatform::Windows});
    EXPECT_EQ(windows_only.scope_deny, paths({"$APPLOCALDATA/EBWebView", "$APPLOCALDATA/EBWebView/**"}));
    EXPECT_EQ(fs.permissions.at("deny-webview-data-linux").platforms,
              std::vector<TargetPlatform>{TargetPlatform::Linux});

    // A set pairs a group of commands with a scope. "allow-appdata-read-recursive" becomes
    // "read-all" with "scope-appdata-recursive", and a name ending in "-meta" without "-recursive"
    // takes the index scope.
    EXPECT_EQ(fs.permission_sets.at("allow-appdata-read-recursive").members,
              (std::vector<std::string>{"read-all", "scope-appdata-recursive"}));
    EXPECT_EQ(fs.permission_sets.at("allow-video-meta").members,
              (std::vector<std::string>{"read-meta", "scope-video-index"}));
    EXPECT_EQ(fs.permission_sets.at("create-app-specific-dirs").members,
              (std::vector<std::string>{"allow-mkdir", "scope-app-index"}));
    // Members may be sets themselves: "create-app-specific-dirs" is the set checked just above.
    // Whatever expands a default set has to follow such names further.
    EXPECT_EQ(fs.default_set->members,
              (std::vector<std::string>{"create-app-specific-dirs", "read-app-specific-dirs-recursive",
                                        "deny-default"}));

    const auto& opener = table.manifests.at("opener");
    EXPECT_EQ(opener.permissions.at("allow-default-urls").scope_allow,
              (std::vector<ScopeEntry>{ScopeEntry::url("mailto:*"), ScopeEntry::url("tel:*"),
                                       ScopeEntry::url("http://*"), ScopeEntry::url("https://*")}));
    // A member from another manifest is written with that manifest's key in front, here
    // "core:path" followed by "default".
    EXPECT_EQ(table.manifests.at("core").default_set->members.front(), "core:path:default");
}

TEST_F(PermissionTableTest, GrantsTheWindowMainExactlyTheCommandsTheInterfaceNeeds) {
    const auto expected = expected_allowed_keys();
    // Checks the handwritten list itself, so that a line lost from it is noticed before the
    // comparison with the table.
    ASSERT_EQ(expected.size(), 136u);
    EXPECT_EQ(keys_of(table.allowed_commands), expected);
    EXPECT_TRUE(table.denied_commands.empty());

    // What each grant must look like apart from its scope: the window label "main", no web view
    // pattern and a local origin.
    const CommandGrant unscoped{std::nullopt, {WildcardPattern("main")}, {}, LocalContext{}};
    for (const auto& [key, grants] : table.allowed_commands) {
        ASSERT_FALSE(grants.empty()) << key;
        for (const auto& grant : grants) {
            // Works on a copy because the table is const. With the scope id cleared, one
            // comparison covers all remaining fields, and a grant for another window or a remote
            // origin cannot slip in.
            auto without_scope = grant;
            without_scope.scope_id.reset();
            EXPECT_EQ(without_scope, unscoped) << key;
        }
    }
    // The dialog's default set, ask and confirm each grant the message command.
    EXPECT_EQ(table.allowed_commands.at("plugin:dialog|message").size(), 3u);
}

TEST_F(PermissionTableTest, NumbersTheCommandScopesInGrantOrder) {
    // "**" in the allow list and nothing denied. Fourteen of the sixteen scopes are this one; only
    // 1 and 11, both for the opener, are narrower.
    const ScopeRules anywhere{paths({"**"}), {}};
    const std::map<std::uint64_t, ScopeRules> expected{
        {1, {{ScopeEntry::url("https://*"), ScopeEntry::url("http://*")}, {}}},
        {2, anywhere}, {3, anywhere}, {4, anywhere}, {5, anywhere}, {6, anywhere},
        {7, anywhere}, {8, anywhere}, {9, anywhere}, {10, anywhere},
        {11, {paths({"$APPDATA/**"}), {}}},
        {12, anywhere}, {13, anywhere}, {14, anywhere}, {15, anywhere}, {16, anywhere},
    };
    // The ids run from 1 without gaps. A new scoped grant placed before others shifts the later
    // numbers, and then the carriers below and the ids 3 and 7 in the permission check test have
    // to change with them.
    EXPECT_EQ(table.command_scopes, expected);

    // Turns the table round, from scope id to the commands that carry it. Keys are visited in
    // table order, so the three commands under 7 appear as open, write, write_file.
    std::map<std::uint64_t, std::vector<std::string>> carriers;
    for (const auto& [key, grants] : table.allowed_commands) {
        for (const auto& grant : grants) {
            // Many grants have no scope id. They are skipped, since reading an empty optional
            // would be undefined.
            if (grant.scope_id) carriers[*grant.scope_id].push_back(key);
        }
    }
    const std::map<std::uint64_t, std::vector<std::string>> expected_carriers{
        {1, {"plugin:opener|open_url"}},
        {2, {"plugin:fs|read"}},
        {3, {"plugin:fs|write"}},
        {4, {"plugin:fs|read_text_file"}},
        {5, {"plugin:fs|write_text_file"}},
        {6, {"plugin:fs|read_file"}},
        {7, {"plugin:fs|open", "plugin:fs|write", "plugin:fs|write_file"}},
        {8, {"plugin:fs|copy_file"}},
        {9, {"plugin:fs|remove"}},
        {10, {"plugin:fs|exists"}},
        {11, {"plugin:opener|open_path"}},
        {12, {"plugin:fs|stat"}},
        {13, {"plugin:archive|readable_files"}},
        {14, {"plugin:archive|write_backup"}},
        {15, {"plugin:archive|read_manifest"}},
        {16, {"plugin:archive|stage_entries"}},
    };
    // Scope 7 sits on three commands because "allow-write-file" permits write_file, open and
    // write, and one scoped grant gives all of them the same id.
    EXPECT_EQ(carriers, expected_carriers);

    std::vector<std::uint64_t> write_scopes;
    for (const auto& grant : table.allowed_commands.at("plugin:fs|write")) {
        if (grant.scope_id) write_scopes.push_back(*grant.scope_id);
    }
    // The write command is reached twice, once through scope 3, which it alone carries, and once
    // through the shared scope 7. Both grants stay, in the order in which they were made.
    EXPECT_EQ(write_scopes, (std::vector<std::uint64_t>{3, 7}));
}

const std::vector<std::string> kAppFolderScope{"$APPCONFIG",    "$APPDATA",    "$APPLOCALDATA",    "$APPCACHE",
                                               "$APPLOG",       "$APPCONFIG/**", "$APPDATA/**", "$APPLOCALDATA/**",
                                               "$APPCACHE/**",  "$APPLOG/**"};

TEST_F(PermissionTableTest, GlobalScopesOnLinuxGuardWebKitsDataFolders) {
    // Only these two services have global scopes, so the scoped archive commands appear solely
    // among the numbered scopes.
    EXPECT_EQ(keys_of(table.global_scopes), (std::vector<std::string>{"fs", "opener"}));
    const ScopeRules fs{paths(kAppFolderScope),
                        paths({"$APPLOCALDATA/CacheStorage", "$APPLOCALDATA/CacheStorage/**",
                               "$APPLOCALDATA/cookies", "$APPLOCALDATA/hsts-storage.sqlite",
                               "$APPLOCALDATA/serviceworkers", "$APPLOCALDATA/serviceworkers/**",
                               "$APPLOCALDATA/WebKitCache", "$APPLOCALDATA/WebKitCache/**",
                               "$APPLOCALDATA/databases", "$APPLOCALDATA/databases/**",
                               "$APPLOCALDATA/localstorage", "$APPLOCALDATA/localstorage/**",
                               "$APPLOCALDATA/mediakeys", "$APPLOCALDATA/mediakeys/**", "$APPLOCALDATA/storage",
                               "$APPLOCALDATA/storage/**"})};
    EXPECT_EQ(table.global_scopes.at("fs"), fs);
    const ScopeRules opener{{ScopeEntry::url("mailto:*"), ScopeEntry::url("tel:*"), ScopeEntry::url("http://*"),
                             ScopeEntry::url("https://*")},
                            {}};
    // The same four patterns, in the same order, as the permission "allow-default-urls".
    EXPECT_EQ(table.global_scopes.at("opener"), opener);
}

TEST(PermissionTableWindows, GlobalFileScopeDeniesTheWebViewFolder) {
    const auto windows = build_permission_table(TargetPlatform::Windows);
    // The allowed half equals that of Linux. The denied half holds only the two paths of
    // "deny-webview-data-windows", and none of the Linux ones.
    const ScopeRules fs{paths(kAppFolderScope), paths({"$APPLOCALDATA/EBWebView", "$APPLOCALDATA/EBWebView/**"})};
    EXPECT_EQ(windows.global_scopes.at("fs"), fs);
    const auto linux_table = build_permission_table(TargetPlatform::Linux);
    // Commands and numbered scopes must not depend on the platform, so the ids checked for Linux
    // hold for Windows too.
    EXPECT_EQ(windows.allowed_commands, linux_table.allowed_commands);
    EXPECT_EQ(windows.command_scopes, linux_table.command_scopes);
}

}  // namespace
}  // namespace papyra
