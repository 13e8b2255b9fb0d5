/*
 * Drives OpenerService through its request handler with a launcher that only records, so the tests
 * see both the page's answer and what would have been opened. The call helper first asks
 * check_call for grants from the Linux permission table, hands them to the service inside a
 * request, then folds the reply into one JSON value: the service's own answer, or a text starting
 * with "error: " or "refused: ". SetUp fills the permission table before it passes the context to
 * the service. The recorder keeps its list and its outcome between calls of one test, so tests
 * clear the list where they need a fresh record.
 */
#include "services/opener/opener_service.hpp"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "context/app_context.hpp"
#include "permissions/build_permission_table.hpp"
#include "permissions/permission_check.hpp"
#include "platform/base_directory.hpp"
#include "support/scoped_environment.hpp"

namespace papyra::services {
namespace {

using nlohmann::json;

const std::string kHome = "/papyra-test/home";
const std::string kAppData = "/papyra-test/data/com.papyra.local";

// Records what would have been opened; nothing is ever launched.
class RecordingLauncher final : public Launcher {
public:
    std::vector<std::string> opened;
    // What open returns each time. Left at its default it counts as success; a test assigns an
    // error to make launches fail.
    Result<void> outcome;

    Result<void> open(const std::string& uri, const std::optional<std::string>& program) override {
        opened.push_back(program ? uri + " with " + *program : uri);
        return outcome;
    }
};

class OpenerServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Local to SetUp, so the folders have to be read from the environment before this function
        // ends.
        testing::ScopedEnvironment environment;
        environment.set("HOME", kHome);
        environment.set("XDG_DATA_HOME", "/papyra-test/data");
        environment.set("XDG_CONFIG_HOME", "/papyra-test/config");
        environment.set("XDG_CACHE_HOME", "/papyra-test/cache");
        directories_.emplace(platform::BaseDirectories::from_environment("com.papyra.local"));
        context_.permissions = build_permission_table(TargetPlatform::Linux);
        const auto ready = service_.setup(ipc::ServiceEnvironment{context_, *directories_});
        ASSERT_TRUE(ready.ok()) << ready.error();
    }

    // A call from the window "main", admitted by the real tables as the
    // router would admit it: the page sees null or the error text.
    json call(const std::string& command, json args) {
        const auto key = "plugin:opener|" + command;
        const auto grants = ipc::check_call(context_.permissions, key, "main", "main", ipc::CallOrigin::local());
        // The separate prefix keeps a refusal by the permission table apart from an error of the
        // service, so a test that expects "error: " cannot pass on a call that never reached the
        // service.
        if (!grants.ok()) return "refused: " + grants.error();
        ipc::InvokeRequest request;
        request.command_key = key;
        request.command = command;
        request.args = std::move(args);
        request.grants = *grants;
        std::vector<json> replies;
        // The callback refers to the local list, so this helper depends on the service replying
        // before handle returns.
        service_.handle(std::move(request), [&replies](ipc::InvokeReply reply) {
            const auto* error = std::get_if<ipc::InvokeError>(&reply);
            replies.push_back(error ? json("error: " + error->message) : std::get<json>(reply));
        });
        // Exactly one reply per request is part of what is tested: none or two become "replies: 0"
        // or "replies: 2", which match no expected answer.
        return replies.size() == 1 ? replies.front() : json("replies: " + std::to_string(replies.size()));
    }

    AppContext context_{AppSettings{}, AssetTable({}, {}, {}), std::nullopt, PackageInfo{}, PermissionTable{}};
    std::optional<platform::BaseDirectories> directories_;
    // The order of these three members matters. The reference is bound while owned_launcher_ still
    // holds the object, and only then does the service take it over. Moving the pointer does not
    // move the object, so tests reach the recorder through launcher_, while owned_launcher_ is
    // null from then on.
    std::unique_ptr<RecordingLauncher> owned_launcher_ = std::make_unique<RecordingLauncher>();
    RecordingLauncher& launcher_ = *owned_launcher_;
    OpenerService service_{std::move(owned_launcher_)};
};

TEST_F(OpenerServiceTest, OpensStoredAttachmentsAndNothingElse) {
    struct Case {
        json args;
        std::string outcome;  // what was opened, or the error the page sees
    };
    const std::string documents = kHome + "/Documents/report.pdf";
    // In the encoded case "p1/.." cancels out, the space becomes %20 and each UTF-8 byte of the
    // two Chinese characters gets its own escape, while the slashes stay. Refusals quote the path
    // as the page sent it, so "/../" is still in the text.
    const Case cases[] = {
        {{{"path", kAppData + "/page-attachments/p1/report.pdf"}},
         "file://" + kAppData + "/page-attachments/p1/report.pdf"},
        // The path the scope check normalised is the one opened, as a URI.
        {{{"path", kAppData + "/page-attachments/p1/../p2/录音 1.m4a"}},
         "file://" + kAppData + "/page-attachments/p2/%E5%BD%95%E9%9F%B3%201.m4a"},
        {{{"path", kAppData + "/page-assets/p1/a.png"}, {"with", "org.gnome.eog"}},
         "file://" + kAppData + "/page-assets/p1/a.png with org.gnome.eog"},
        {{{"path", documents}}, "error: Not allowed to open path " + documents},
        {{{"path", documents}, {"with", "evince"}}, "error: Not allowed to open path " + documents + " with evince"},
        {{{"path", kAppData + "/../evil.sh"}}, "error: Not allowed to open path " + kAppData + "/../evil.sh"},
        // "$APPDATA/**" holds what is below the data folder, not the folder.
        {{{"path", kAppData}}, "error: Not allowed to open path " + kAppData},
        {{{"path", "page-attachments/p1/report.pdf"}},
         "error: Not allowed to open path page-attachments/p1/report.pdf"},
        {json::object(), "error: invalid argument path: expected a path"},
        {{{"path", kAppData + "/a.pdf"}, {"with", 1}}, "error: invalid argument with: expected a program name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        launcher_.opened.clear();
        const auto reply = call("open_path", c.args);
        // The prefix of the expected text selects the branch. Checking the reply alone would not
        // show whether a refused path had been launched first.
        if (c.outcome.starts_with("error: ")) {
            EXPECT_EQ(reply, c.outcome);
            EXPECT_TRUE(launcher_.opened.empty()) << "a refused path was opened";
            continue;
        }
        EXPECT_EQ(reply, nullptr);
        EXPECT_EQ(launcher_.opened, std::vector<std::string>{c.outcome});
    }
}

TEST_F(OpenerServiceTest, OpensWebMailAndPhoneAddressesOnly) {
    struct Case {
        std::string url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/a?b=c#d", true},
        {"http://example.org", true},
        {"mailto:someone@example.org", true},
        {"tel:+861234567", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,<script>1</script>", false},
        {"ftp://example.org/x", false},
        {"papyra://localhost/index.html", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        launcher_.opened.clear();
        const auto reply = call("open_url", {{"url", c.url}});
        if (c.allowed) {
            EXPECT_EQ(reply, nullptr);
            EXPECT_EQ(launcher_.opened, std::vector<std::string>{c.url});
        } else {
            // For the empty address the expected text simply ends after "url ".
            EXPECT_EQ(reply, "error: Not allowed to open url " + c.url);
            EXPECT_TRUE(launcher_.opened.empty());
        }
    }
    // A refusal also names the requested program, while a missing url key is reported as a bad
    // argument instead of a refusal.
    EXPECT_EQ(call("open_url", {{"url", "file:///x"}, {"with", "firefox"}}),
              "error: Not allowed to open url file:///x with firefox");
    EXPECT_EQ(call("open_url", {{"href", "https://x"}}), "error: invalid argument url: expected a URL");
}

TEST_F(OpenerServiceTest, AFailedLaunchIsTheCallsError) {
    // The outcome stays set for both calls. The second names a path below the data folder, so it
    // passes the scope check and reaches the launcher; its error still mentions the web address
    // because the launcher's text is passed on unchanged.
    launcher_.outcome = make_error("Failed to open https://example.org: no application");
    EXPECT_EQ(call("open_url", {{"url", "https://example.org"}}),
              "error: Failed to open https://example.org: no application");
    EXPECT_EQ(call("open_path", {{"path", kAppData + "/x.bin"}}),
              "error: Failed to open https://example.org: no application");
}

TEST_F(OpenerServiceTest, RevealingItemsOpensEachFolderThatHoldsThemOnce) {
    // Three items lie in two folders, so two launches are expected and the item names do not
    // appear in them. Documents is outside what open_path accepts, yet revealing an item there
    // succeeds.
    EXPECT_EQ(call("reveal_item_in_dir",
                   {{"paths", {kHome + "/Documents/a.md", kHome + "/Documents/b.md", kHome + "/Music/c d.mp3"}}}),
              nullptr);
    EXPECT_EQ(launcher_.opened,
              (std::vector<std::string>{"file://" + kHome + "/Documents", "file://" + kHome + "/Music"}));

    launcher_.opened.clear();
    // The trailing slash does not turn the folder into its own container: Documents is the item,
    // and the home folder that holds it is opened.
    EXPECT_EQ(call("reveal_item_in_dir", {{"path", kHome + "/Documents/"}}), nullptr);
    EXPECT_EQ(launcher_.opened, std::vector<std::string>{"file://" + kHome});

    launcher_.opened.clear();
    // A relative entry is refused. With neither key present the error speaks of path, not paths.
    // The list was cleared before both calls, so the last check covers them together.
    EXPECT_EQ(call("reveal_item_in_dir", {{"paths", {"notes/a.md"}}}),
              "error: invalid argument paths: expected a list of absolute paths");
    EXPECT_EQ(call("reveal_item_in_dir", json::object()), "error: invalid argument path: expected an absolute path");
    EXPECT_TRUE(launcher_.opened.empty());
}

}  // namespace
}  // namespace papyra::services
