/*
 * Runs check_call against two kinds of table: the one build_permission_table makes for Linux, and
 * a small one written by hand. A call is named by its command key, window label, web view label
 * and origin. The answer is either a list of pointers to the grants that fit or an error text, so
 * the tests look at both which grants come back and how a refusal reads.
 */
#include "permissions/permission_check.hpp"

#include <string>

#include <gtest/gtest.h>

#include "permissions/build_permission_table.hpp"

namespace papyra::ipc {
namespace {

// Compared as a whole string, so the wording is fixed. It names the command only; window and
// origin do not show up in the refusal.
std::string refusal(const std::string& key) { return "Command " + key + " not allowed by ACL"; }

TEST(PermissionCheck, DecidesEachCallOfTheBuiltTables) {
    const auto table = build_permission_table(TargetPlatform::Linux);
    struct Case {
        std::string key;
        std::string window;
        CallOrigin origin;
        bool allowed;
    };
    const auto app_page = CallOrigin::of_page("papyra://localhost/index.html");
    const Case cases[] = {
        {"plugin:window|set_size", "main", app_page, true},
        {"plugin:window|set_size", "settings", app_page, false},
        {"plugin:window|set_size", "Main", app_page, false},
        {"plugin:window|set_title", "main", app_page, false},
        {"plugin:fs|rename", "main", app_page, false},
        {"plugin:fs|read_file", "main", app_page, true},
        {"plugin:sql|execute", "main", app_page, true},
        {"plugin:app|shell_version", "main", app_page, true},
        {"fetch_text_url", "main", app_page, true},
        {"download_update_installer", "main", app_page, true},
        {"launch_update_installer", "main", app_page, true},
        {"fetch_text_url", "updater", app_page, false},
        {"open_everything", "main", app_page, false},
        {"plugin:nothing|here", "main", app_page, false},
        {"plugin:sql|select", "main", CallOrigin::remote("https://example.com/"), false},
        {"fetch_text_url", "main", CallOrigin::of_page("papyra://localhost.evil/index.html"), false},
    };
    for (const auto& c : cases) {
        // The window label is passed twice, the second time as the web view label.
        const auto result = check_call(table, c.key, c.window, c.window, c.origin);
        EXPECT_EQ(result.ok(), c.allowed) << c.key << " from " << c.window;
        // The error is read only from a real refusal. A call let through by mistake has no error
        // to read and was already reported by the line above.
        if (!c.allowed && !result.ok()) {
            EXPECT_EQ(result.error(), refusal(c.key));
        }
    }
}

TEST(PermissionCheck, SelectsEveryGrantOfTheCommand) {
    const auto table = build_permission_table(TargetPlatform::Linux);
    const auto write = check_call(table, "plugin:fs|write", "main", "main", CallOrigin::local());
    ASSERT_TRUE(write.ok());
    // Stops the test here on a wrong count, since the next lines index both elements.
    ASSERT_EQ(write->size(), 2u);
    EXPECT_EQ((*write)[0]->scope_id, 3u);
    EXPECT_EQ((*write)[1]->scope_id, 7u);
}

// A small table exercises what the built tables do not use: remote grants,
// label globs, web view labels, denials and the unchecked bare commands.
TEST(PermissionCheck, FollowsGrantContextsLabelsAndDenials) {
    PermissionTable table;
    table.has_app_manifest = true;
    table.allowed_commands["plugin:sql|select"] = {
        {1, {WildcardPattern("editor-?")}, {}, LocalContext{}},
        {2, {}, {WildcardPattern("preview*")}, LocalContext{}},
        {3, {WildcardPattern("*")}, {}, RemoteContext{{WildcardPattern("https://*.example.com/*")}}},
    };
    // This key stands in the allowed and the denied table. The allowance fits every local window,
    // so a refusal below can only come from the denial.
    table.allowed_commands["plugin:sql|execute"] = {{std::nullopt, {WildcardPattern("*")}, {}, LocalContext{}}};
    table.denied_commands["plugin:sql|execute"] = {{std::nullopt, {WildcardPattern("nobody")}, {}, LocalContext{}}};

    // A refusal yields an empty list, so Ids{} below means the call was refused. Each select grant
    // above has a scope id, which the dereference relies on.
    auto scope_ids = [&](std::string_view window, std::string_view webview, const CallOrigin& origin) {
        std::vector<std::uint64_t> ids;
        const auto result = check_call(table, "plugin:sql|select", window, webview, origin);
        if (result.ok()) {
            for (const auto* grant : *result) ids.push_back(*grant->scope_id);
        }
        return ids;
    };
    using Ids = std::vector<std::uint64_t>;
    EXPECT_EQ(scope_ids("editor-1", "x", CallOrigin::local()), Ids{1});
    // "?" stands for exactly one character, so "editor-12" is one too long.
    EXPECT_EQ(scope_ids("editor-12", "x", CallOrigin::local()), Ids{});
    EXPECT_EQ(scope_ids("x", "preview-2", CallOrigin::local()), Ids{2});
    // "*" also matches nothing, so "preview" fits "preview*". A grant applies when its window or
    // its web view pattern fits, and here each kind brings in one grant.
    EXPECT_EQ(scope_ids("editor-1", "preview", CallOrigin::local()), (Ids{1, 2}));
    EXPECT_EQ(scope_ids("x", "x", CallOrigin::remote("https://docs.example.com/page")), Ids{3});
    EXPECT_EQ(scope_ids("x", "x", CallOrigin::remote("https://example.org/page")), Ids{});
    // The label fits grant 1, but that grant is for local origins, which leaves only grant 3.
    EXPECT_EQ(scope_ids("editor-1", "x", CallOrigin::remote("https://docs.example.com/page")), Ids{3});

    // A denial matches by origin alone: the window "nobody" plays no part.
    const auto denied = check_call(table, "plugin:sql|execute", "main", "main", CallOrigin::local());
    ASSERT_FALSE(denied.ok());
    EXPECT_EQ(denied.error(), refusal("plugin:sql|execute"));

    EXPECT_FALSE(check_call(table, "fetch_text_url", "main", "main", CallOrigin::local()).ok());
    // The same bare command passes once the flag is off, with an empty grant list. Keys that start
    // with "plugin:" still need a grant, as the last check shows.
    table.has_app_manifest = false;
    const auto unchecked = check_call(table, "fetch_text_url", "main", "main", CallOrigin::local());
    ASSERT_TRUE(unchecked.ok());
    EXPECT_TRUE(unchecked->empty());
    EXPECT_FALSE(check_call(table, "plugin:fs|read", "main", "main", CallOrigin::local()).ok());
}

}  // namespace
}  // namespace papyra::ipc
