/*
 * Tests the step that follows once check_call has granted a command: whether the path or address
 * it names lies within the granted scope. The scope_check helper joins the steps, taking grants
 * from the Linux table, building a CallScope for the service named in the command key, and running
 * that service's path check to get a normalised path or a refusal. PathPattern is also tested
 * directly for its wildcards and folder variables. The folders come from test_directories, which
 * changes the environment only while it reads it.
 */
#include "permissions/call_scope.hpp"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ipc/command_key.hpp"
#include "permissions/build_permission_table.hpp"

namespace papyra::ipc {
namespace {

const std::string kHome = "/papyra-test/home";
const std::string kAppData = "/papyra-test/data/com.papyra.local";  // also the local data folder
const std::string kAppConfig = "/papyra-test/config/com.papyra.local";

// Points HOME and the XDG folders at fixed places for one test and puts the
// previous values back afterwards. Nothing on disk is touched: the scope
// tests are lexical.
class ScopedEnvironment {
public:
    // A value of nullopt asks for the variable to be unset. Each name should be listed once:
    // restoring runs in the same order as setting, so a repeated name would end on its first test
    // value instead of the original.
    explicit ScopedEnvironment(std::vector<std::pair<std::string, std::optional<std::string>>> values) {
        for (auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // The old value is copied before it is overwritten, because the pointer from getenv
            // may not survive the change. A variable that was absent is remembered as nullopt,
            // which differs from one that was set to an empty text.
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) set(name, value);
    }
    // A copy would restore the variables a second time, possibly after someone else had changed
    // them.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void set(const std::string& name, const std::optional<std::string>& value) {
        if (value) {
            // The last argument makes setenv replace an existing value; with 0 it would keep the
            // old one.
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The result is built before the local environment is destroyed, so it sees the test values and
// the caller gets the old variables back. The parameter lets a test choose an unusual data folder.
platform::BaseDirectories test_directories(const std::string& data_home = "/papyra-test/data") {
    const ScopedEnvironment environment({{"HOME", kHome},
                                         {"XDG_CONFIG_HOME", "/papyra-test/config"},
                                         {"XDG_DATA_HOME", data_home},
                                         {"XDG_CACHE_HOME", "/papyra-test/cache"},
                                         {"XDG_RUNTIME_DIR", std::nullopt}});
    return platform::BaseDirectories::from_environment("com.papyra.local");
}

class CallScopeTest : public ::testing::Test {
protected:
    // What the file-system or opener service answers for one path of a call
    // from the window "main": the path it acts on, or the refusal.
    Result<std::filesystem::path> scope_check(const std::string& command_key, const std::string& path) const {
        // The first of two decisions: may this window call the command at all. A refusal here is
        // also an error, but callers can tell it from a scope refusal because they compare the
        // text.
        const auto grants = check_call(table_, command_key, "main", "main", CallOrigin::local());
        if (!grants.ok()) return make_error(grants.error());
        // Picks the service out of the key, "fs" from "plugin:fs|mkdir". The result is used
        // unchecked, so a case has to give a well-formed service key.
        const auto service = parse_service_command(command_key)->service;
        const CallScope scope(table_, service, *grants, directories_);
        // The two services word their refusals differently, "Not allowed to open path" against
        // "forbidden path:", and their checks return different types, which this helper brings to
        // one.
        if (service == "opener") return check_open_path(scope, path, std::nullopt);
        auto checked = check_fs_path(scope, path);
        if (!checked) return make_error(checked.error());
        return checked->path;
    }

    const PermissionTable table_ = build_permission_table(TargetPlatform::Linux);
    const platform::BaseDirectories directories_ = test_directories();
};

TEST_F(CallScopeTest, DecidesThePathsOfFileAndOpenerCalls) {
    struct Case {
        std::string command;
        std::string path;
        bool allowed;
    };
    const std::string documents = kHome + "/Documents";
    // The path is normalised before the deny rules are applied, so "/storage/../localstorage/z" is
    // refused as localstorage. Folders match by whole components: "-evil" behind the data folder's
    // name is a different folder, and "cookies.txt" is not "cookies". The case with the null
    // character would normalise to "y" directly below the data folder, which read_file may reach,
    // so it is the null character that has to cause the refusal.
    const Case cases[] = {
        // User-chosen files anywhere, stored files below the data folder.
        {"plugin:fs|read_file", documents + "/notes.md", true},
        {"plugin:fs|write_file", kAppData + "/page-assets/p1/a.png", true},
        {"plugin:fs|copy_file", "/media/stick/photo.jpg", true},
        {"plugin:fs|exists", "/etc/hostname", true},
        {"plugin:fs|read_text_file", kAppConfig + "/papyra.db", true},
        // WebKit's own data is off limits although "**" allows it: deny wins.
        {"plugin:fs|read_file", kAppData + "/localstorage/x", false},
        {"plugin:fs|read_file", kAppData + "/WebKitCache/y", false},
        {"plugin:fs|write_text_file", kAppData + "/cookies", false},
        {"plugin:fs|remove", kAppData + "/storage", false},
        {"plugin:fs|read_file", kAppData + "/cookies.txt", true},
        {"plugin:fs|remove", kAppData + "/storage/../localstorage/z", false},
        {"plugin:fs|read_file", kAppData + "\\LocalStorage\\x", false},
        // Without a command scope only the five application folders count.
        {"plugin:fs|mkdir", kAppData + "/page-attachments/p1", true},
        {"plugin:fs|mkdir", kAppData, true},
        {"plugin:fs|mkdir", "/papyra-test/cache/com.papyra.local/thumbs", true},
        {"plugin:fs|mkdir", kAppData + "/logs/old", true},
        {"plugin:fs|mkdir", documents + "/new", false},
        {"plugin:fs|mkdir", kAppData + "/../x", false},
        {"plugin:fs|mkdir", kAppData + "-evil/x", false},
        {"plugin:fs|mkdir", "/papyra-test/data", false},
        {"plugin:fs|mkdir", "relative/folder", false},
        {"plugin:fs|read_dir", documents, false},
        // "\" is a separator like "/", and ASCII case does not matter.
        {"plugin:fs|mkdir", kAppData + "\\page-assets\\p2", true},
        {"plugin:fs|mkdir", "/PAPYRA-TEST/Data/COM.PAPYRA.LOCAL/page-assets", true},
        {"plugin:fs|mkdir", kAppData + "//page-assets/./p3/", true},
        // Texts that name no file.
        {"plugin:fs|read_file", "", false},
        {"plugin:fs|read_file", kAppData + "/localstorage/x" + std::string(1, '\0') + "/../../y", false},
        // Stored attachments open; other files do not.
        {"plugin:opener|open_path", kAppData + "/page-attachments/p1/report.pdf", true},
        {"plugin:opener|open_path", documents + "/report.pdf", false},
        {"plugin:opener|open_path", kAppData + "/../evil.sh", false},
        // A megabyte of path comes back as its start and end.
        {"plugin:fs|read_file", documents + "/" + std::string(1 << 20, 'a'), false},
        {"plugin:opener|open_path", documents + "/" + std::string(1 << 20, 'a'), false},
    };
    for (const auto& c : cases) {
        const auto result = scope_check(c.command, c.path);
        // The path is cut in the message so that a failing megabyte case stays readable.
        EXPECT_EQ(result.ok(), c.allowed) << c.command << " " << c.path.substr(0, 300);
        // An allowed case has no error text to compare, and a wrong verdict has already been
        // reported above.
        if (result.ok() || c.allowed) continue;
        // Builds the shortened form expected for long paths: the first 100 characters, an ellipsis
        // and the last 100. For the megabyte cases the start is the 28 characters up to the slash
        // after Documents and then 72 times "a". The end is written out as "a"s, so a long case
        // ending differently would need another expectation here.
        const auto named = c.path.size() < 240 ? c.path : c.path.substr(0, 100) + "…" + std::string(100, 'a');
        const auto expected =
            c.command == "plugin:opener|open_path" ? "Not allowed to open path " + named : "forbidden path: " + named;
        EXPECT_EQ(result.error(), expected);
    }
}

TEST_F(CallScopeTest, HandsTheServiceTheNormalisedPath) {
    // Backslashes become slashes, the "." and the doubled slash vanish, and ".." removes "x",
    // which leaves page-assets/p2/y. The service acts on this text, so it has to be the one that
    // was checked. The normalize function for path commands differs: there a backslash stays part
    // of a name.
    const auto mkdir = scope_check("plugin:fs|mkdir", kAppData + "\\page-assets\\.\\p2//x\\..\\y");
    ASSERT_TRUE(mkdir.ok()) << mkdir.error();
    EXPECT_EQ(mkdir->string(), kAppData + "/page-assets/p2/y");
}

TEST_F(CallScopeTest, TheOpenerNamesTheProgramItWasAskedFor) {
    const auto grants = check_call(table_, "plugin:opener|open_path", "main", "main", CallOrigin::local());
    ASSERT_TRUE(grants.ok());
    const CallScope scope(table_, "opener", *grants, directories_);
    // The path lies outside the data folder, so the check refuses it. The program only adds " with
    // evince" to the text, as the same refusal without a program ends after the path.
    const auto refused = check_open_path(scope, "/tmp/a.pdf", "evince");
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), "Not allowed to open path /tmp/a.pdf with evince");
}

TEST_F(CallScopeTest, UrlsMatchTheirPatternsAcrossSlashes) {
    const auto grants = check_call(table_, "plugin:opener|open_url", "main", "main", CallOrigin::local());
    ASSERT_TRUE(grants.ok());
    const CallScope scope(table_, "opener", *grants, directories_);
    // The slashes and the query after the host do not stop the match, whereas in a path pattern
    // "*" ends at a slash.
    EXPECT_TRUE(scope.permits_url("https://example.com/a/b?c=d"));
    EXPECT_TRUE(scope.permits_url("mailto:someone@example.com"));
    EXPECT_FALSE(scope.permits_url("file:///etc/passwd"));
    EXPECT_FALSE(scope.permits_url("javascript:alert(1)"));
    // URL entries never admit a path, nor path entries a URL.
    EXPECT_FALSE(scope.permit_path("/papyra-test/home/x").has_value());
    // Built with no grants, so this scope has no entry that could admit an address.
    const CallScope files(table_, "fs", {}, directories_);
    EXPECT_FALSE(files.permits_url("https://example.com/"));
}

bool pattern_matches(const std::string& pattern, const std::string& path,
                     const platform::BaseDirectories& directories) {
    // The path goes through the same normalisation as in a real check. Its result is used
    // unchecked, so a case must not give a path that normalising rejects.
    return PathPattern(pattern, directories).matches(*normalise_scope_path(path));
}

TEST(PathPattern, MatchesComponentsAsTheScopesNeed) {
    const auto directories = test_directories();
    struct Case {
        std::string pattern;
        std::string path;
        bool matches;
    };
    const Case cases[] = {
        // "*" stays within one component.
        {"$APPDATA/*", kAppData + "/x", true},
        {"$APPDATA/*", kAppData + "/.hidden", true},
        {"$APPDATA/*", kAppData + "/x/y", false},
        {"$APPDATA/*", kAppData, false},
        {"$APPDATA/*.png", kAppData + "/a.PNG", true},
        {"$APPDATA/*.png", kAppData + "/a.png/b", false},
        {"$APPDATA/a?c", kAppData + "/abc", true},
        {"$APPDATA/a?c", kAppData + "/ac", false},
        {"$APPDATA/a?c", kAppData + "/a/c", false},
        // "**" spans one or more components below its folder, never the
        // folder itself: the folder scopes list a folder alone for that.
        {"$APPDATA/**", kAppData, false},
        {"$APPDATA/**", kAppData + "/a", true},
        {"$APPDATA/**", kAppData + "/a/b/c", true},
        {"$APPDATA/**/x.md", kAppData + "/x.md", false},
        {"$APPDATA/**/x.md", kAppData + "/a/x.md", true},
        {"$APPDATA/**/x.md", kAppData + "/a/b/x.md", true},
        {"$APPDATA/**/x.md", kAppData + "/a/b/x.mdx", false},
        {"$APPDATA/**", "/papyra-test/data", false},
        {"**", "/", false},
        {"**", "/x", true},
        // Variables that name no folder here match nothing.
        {"$RUNTIME/**", "/run/user/1000/x", false},
        {"$LOG/**", "/$LOG/x", false},
        {"$NOPE", "/$NOPE", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pattern_matches(c.pattern, c.path, directories), c.matches) << c.pattern << " vs " << c.path;
    }
}

TEST(PathPattern, TakesFolderNamesLiterally) {
    // A data folder whose name holds glob characters must not widen the scope.
    const auto directories = test_directories("/papyra-test/d*ta");
    EXPECT_TRUE(pattern_matches("$APPDATA/**", "/papyra-test/d*ta/com.papyra.local/x", directories));
    EXPECT_FALSE(pattern_matches("$APPDATA/**", "/papyra-test/data/com.papyra.local/x", directories));
}

}  // namespace
}  // namespace papyra::ipc
