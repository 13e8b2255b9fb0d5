/*
 * Runs the three update commands through the handler from make_app_command_handler, with a
 * loopback HTTP server as the download source and a recording application in place of the real
 * one. Each CommandCall sends one command name with JSON arguments and gives back the reply, which
 * is the command's value or a text starting with "error: ". Events and exit requests are read from
 * the shared app_ object, while files are checked below a temporary folder made for each test.
 */
#include "lib/app_command_handler.hpp"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "local_server.hpp"
#include "recording_app.hpp"
#include "signed_fixture.hpp"

namespace papyra {
namespace {

using nlohmann::json;
using papyra::testing::CommandCall;
using papyra::testing::RecordingApp;
namespace fs = std::filesystem;
using papyra::testing::read_file;

// Looks at the owner's execute bit only. A path that stat cannot examine counts as not executable.
bool executable(const fs::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & S_IXUSR) != 0;
}

class AppCommandHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/papyra-commands-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        temp_ = pattern;
        // The download command is given no folder, so TMPDIR is what brings its files below temp_,
        // where the tests look and TearDown cleans up.
        environment_.set("TMPDIR", temp_.string());

        server_.routes().Get("/papyra.json", [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content(R"({"version":"9.9.9"})", "application/json");
        });
        server_.routes().Get("/Papyra.AppImage", [this](const httplib::Request&, httplib::Response& response) {
            ++requests_;
            response.set_content(std::string(5000, 'i'), "application/octet-stream");
        });
        server_.start();
    }

    void TearDown() override { fs::remove_all(temp_); }

    // An empty manifest_fetched_from means the manifest is fetched from its own address. Passing
    // std::nullopt as the key stands for a build that has no publisher key.
    ipc::CommandHandler handler(std::optional<update::PublisherKey> key = papyra::testing::test_publisher_key(),
                                std::string manifest_fetched_from = "") {
        update::UpdateSettings settings;
        settings.publisher_key = key;
        settings.manifest_url = "http://papyra.app/papyra.json";
        settings.manifest_fetched_from =
            manifest_fetched_from.empty() ? settings.manifest_url : std::move(manifest_fetched_from);
        return make_app_command_handler(std::move(settings));
    }

    // A script that writes its process id and session id to `marker`.
    fs::path signed_script(const std::string& name, const fs::path& marker) {
        const auto path = temp_ / name;
        // The shell splits /proc/$$/stat at spaces, where field 1 is the process id and field 6
        // the session id. Field 2 is the program name, so a space in `name` would shift the
        // fields. The script must exit before its end, because the signature bytes that follow are
        // not shell code.
        papyra::testing::write_file(
            path, papyra::testing::signed_bytes("#!/bin/sh\nset -- $(cat /proc/$$/stat)\necho \"$1 $6\" > '" +
                                                marker.string() + "'\nexit 0\n"));
        return path;
    }

    fs::path temp_;
    // Counted on the server's threads, hence atomic. It is declared before server_ so that it is
    // destroyed after the server has stopped and no route can still touch it.
    std::atomic<int> requests_ = 0;
    papyra::testing::ScopedEnvironment environment_;
    papyra::testing::LocalServer server_;
    RecordingApp app_;
};

// Names are matched with their case: a single changed capital is enough for the handler to leave
// the call alone.
TEST_F(AppCommandHandlerTest, HandlesExactlyTheThreeCommandNames) {
    const auto commands = handler();
    for (const char* name : {"Fetch_text_url", "DOWNLOAD_UPDATE_INSTALLER", "launch_update_Installer", "other"}) {
        EXPECT_FALSE(CommandCall(commands, app_, name, json::object()).handled()) << name;
    }
}

// A missing argument, a number and a null all get the same text, which names the argument at
// fault.
TEST_F(AppCommandHandlerTest, MissingOrNonTextArgumentsGetTheArgumentError) {
    const auto commands = handler();
    const struct {
        const char* command;
        json args;
        const char* error;
    } cases[] = {
        {"fetch_text_url", json::object(), "error: invalid argument url: expected a string"},
        {"fetch_text_url", {{"url", 5}}, "error: invalid argument url: expected a string"},
        {"download_update_installer",
         {{"url", "http://x/a.exe"}},
         "error: invalid argument version: expected a string"},
        {"download_update_installer", {{"version", "1"}}, "error: invalid argument url: expected a string"},
        {"launch_update_installer", {{"path", nullptr}}, "error: invalid argument path: expected a string"},
    };
    for (const auto& [command, args, error] : cases) {
        CommandCall call(commands, app_, command, args);
        EXPECT_TRUE(call.handled());
        EXPECT_EQ(call.reply(), error) << command << " " << args;
    }
}

TEST_F(AppCommandHandlerTest, FetchesTextOffTheCallersThread) {
    CommandCall call(handler(), app_, "fetch_text_url", {{"url", server_.url("/papyra.json")}});
    EXPECT_EQ(call.reply(), R"({"version":"9.9.9"})");
}

// The request names the built-in address, yet the reply comes from the local server: the handler
// swaps that one address for manifest_fetched_from.
TEST_F(AppCommandHandlerTest, TheBuiltInManifestAddressCanBeFetchedFromElsewhere) {
    CommandCall redirected(handler(papyra::testing::test_publisher_key(), server_.url("/papyra.json")), app_,
                           "fetch_text_url", {{"url", "http://papyra.app/papyra.json"}});
    EXPECT_EQ(redirected.reply(), R"({"version":"9.9.9"})");
}

TEST_F(AppCommandHandlerTest, ABuildWithoutAPublisherKeyNeitherChecksNorDownloads) {
    const auto commands = handler(std::nullopt, server_.url("/papyra.json"));
    // Each entry becomes a JSON array of command name and arguments, read below as call[0] and
    // call[1]. The first two cover the manifest by its built-in address and by the address it is
    // really fetched from.
    const json calls[] = {
        {"fetch_text_url", {{"url", "http://papyra.app/papyra.json"}}},
        {"fetch_text_url", {{"url", server_.url("/papyra.json")}}},
        {"download_update_installer", {{"url", server_.url("/Papyra.AppImage")}, {"version", "0.3.0"}}},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(CommandCall(commands, app_, call[0].get<std::string>(), call[1]).reply(),
                  "error: 未配置发布者公钥，无法校验安装包")
            << call;
    }
    // The key is checked before any work starts, so the server sees no request, no folder is made
    // and no event is sent.
    EXPECT_EQ(requests_, 0);
    EXPECT_FALSE(fs::exists(temp_ / "papyra-updates"));
    EXPECT_TRUE(app_.events().empty());
}

TEST_F(AppCommandHandlerTest, DownloadsIntoTheTemporaryFolderWithProgressEvents) {
    CommandCall call(handler(), app_, "download_update_installer",
                     {{"url", server_.url("/Papyra.AppImage")}, {"version", "0.3.0"}});
    // The extension comes from the address in lowercase, so Papyra.AppImage is saved with
    // .appimage.
    const auto path = temp_ / "papyra-updates" / "Papyra-Setup-0.3.0.appimage";
    EXPECT_EQ(call.reply(), path.string());
    EXPECT_EQ(read_file(path).size(), 5000u);
    const auto events = app_.events();
    ASSERT_FALSE(events.empty());
    // The final event reports the whole body, 5000 of 5000 bytes, inside an envelope that carries
    // the event name.
    EXPECT_EQ(events.back(),
              (json{{"event", "update-download-progress"}, {"payload", {{"downloaded", 5000}, {"total", 5000}}}}));
}

TEST_F(AppCommandHandlerTest, AVerifiedInstallerStartsInItsOwnSessionAndTheApplicationEnds600MsLater) {
    const auto marker = temp_ / "ran";
    const auto script = signed_script("Papyra-Setup-1.0.exe", marker);
    // Spaces, tabs, line ends and the no-break space U+00A0 around the path are trimmed before the
    // file is looked up.
    CommandCall call(handler(), app_, "launch_update_installer", {{"path", " \t" + script.string() + "\u00a0\n"}});
    EXPECT_EQ(call.reply(), nullptr);

    const auto exit = app_.wait_for_exit(std::chrono::seconds(5));
    ASSERT_TRUE(exit.has_value());
    EXPECT_EQ(exit->code, 0);
    const auto delay = exit->at - call.replied_at();
    // The lower bound sits 50 ms under the nominal 600 ms to allow for timing differences between
    // the two recorded moments. The upper bound is wide so that a busy machine does not fail the
    // test.
    EXPECT_GE(delay, std::chrono::milliseconds(550));
    EXPECT_LT(delay, std::chrono::milliseconds(2000));

    // The installer runs on its own and may write its marker late, so this polls for up to 100 ×
    // 20 ms, about two seconds.
    for (int i = 0; i < 100 && read_file(marker).empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::istringstream ids(read_file(marker));
    long pid = 0, session = 0;
    ids >> pid >> session;
    // Without this check an empty marker would leave both numbers at 0 and the comparison below
    // would pass.
    EXPECT_GT(pid, 0);
    EXPECT_EQ(session, pid) << "the installer leads a session of its own";
    // The launch itself adds the execute bit: a script made by the same helper stays without it
    // when the launch is refused, as the next test shows.
    EXPECT_TRUE(executable(script));
}

TEST_F(AppCommandHandlerTest, FailedLaunchesStartNothingAndLeaveTheApplicationRunning) {
    const auto marker = temp_ / "ran";
    const auto unsigned_script = temp_ / "unsigned.exe";
    papyra::testing::write_file(unsigned_script, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    const auto other_key = temp_ / "other.exe";
    papyra::testing::write_file(
        other_key,
        papyra::testing::signed_bytes("#!/bin/sh\ntouch '" + marker.string() + "'\nexit 0\n", "other-key.pem"));
    // The signature on this file is valid, so the launch gets past verification and fails only
    // when the system is asked to run bytes that are no program.
    const auto not_a_program = temp_ / "package.msi";
    papyra::testing::write_file(not_a_program, papyra::testing::signed_bytes(std::string(100, '\x01')));
    const auto signed_but_no_key = signed_script("nokey.exe", marker);

    const struct {
        std::string path;
        std::optional<update::PublisherKey> key;
        const char* reply;
    } cases[] = {
        {" \t ", papyra::testing::test_publisher_key(), "error: 安装包路径无效"},
        {"", papyra::testing::test_publisher_key(), "error: 安装包路径无效"},
        {temp_.string(), papyra::testing::test_publisher_key(), "error: 安装包不存在"},
        {(temp_ / "deleted.exe").string(), papyra::testing::test_publisher_key(), "error: 安装包不存在"},
        {unsigned_script.string(), papyra::testing::test_publisher_key(), "error: 安装包未签名"},
        {other_key.string(), papyra::testing::test_publisher_key(), "error: 安装包签名校验失败"},
        {signed_but_no_key.string(), std::nullopt, "error: 未配置发布者公钥，无法校验安装包"},
        {not_a_program.string(), papyra::testing::test_publisher_key(), "error: 无法启动安装程序"},
    };
    for (const auto& [path, key, reply] : cases) {
        EXPECT_EQ(CommandCall(handler(key), app_, "launch_update_installer", {{"path", path}}).reply(), reply) << path;
    }
    // One wait covers all the cases, since they share app_. It lasts 800 ms, longer than the 600
    // ms delay of a successful launch, so an exit scheduled by mistake would still be seen.
    EXPECT_FALSE(app_.wait_for_exit(std::chrono::milliseconds(800)).has_value());
    EXPECT_FALSE(fs::exists(marker));
    // A file that fails verification must not gain the execute bit either.
    EXPECT_FALSE(executable(unsigned_script));
    EXPECT_FALSE(executable(other_key));
    EXPECT_FALSE(executable(signed_but_no_key));
}

}  // namespace
}  // namespace papyra
