/*
 * Runs download_installer against a loopback server whose routes answer normally, with an empty
 * body, with an error, slowly, or with a connection cut half way. The download helper passes temp_
 * as the temporary folder and progress_ as the listener, and the installer is then expected in
 * papyra-updates below temp_. The tests compare three results: the returned path or error text,
 * the file left on disk, and the progress events in the order they came.
 */
#include "update/installer_download.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "download_probe.hpp"
#include "local_server.hpp"
#include "signed_fixture.hpp"

namespace papyra::update {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;
using papyra::testing::read_file;

class InstallerDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/papyra-download-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        temp_ = pattern;

        auto& routes = server_.routes();
        routes.Get("/Setup.MSI", [this](const httplib::Request& request, httplib::Response& response) {
            last_agent_ = request.get_header_value("User-Agent");
            response.set_content(std::string(1000, 'a'), "application/octet-stream");
        });
        routes.Get("/empty.exe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("", "application/octet-stream");
        });
        routes.Get("/missing.exe", [](const httplib::Request&, httplib::Response& response) { response.status = 404; });
        // Declares 4000 bytes and closes the connection after 2000.
        routes.Get("/cut.exe", [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(4000, "application/octet-stream",
                                          [](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                              // The first call has offset 0 and writes 2000 bytes.
                                              // The second has offset 2000 and returns false,
                                              // which ends the response short of its declared
                                              // length.
                                              if (offset >= 2000) return false;
                                              sink.write(std::string(2000, 'c').data(), 2000);
                                              return true;
                                          });
        });
        // Ten chunks of 100 bytes, 50 ms apart, with no declared length.
        routes.Get("/slow.exe", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/octet-stream",
                                                  [](std::size_t offset, httplib::DataSink& sink) {
                                                      // Offsets run 0, 100, up to 900 and each sends a
                                                      // chunk; at 1000 the body is closed properly, so the
                                                      // client sees a complete download.
                                                      if (offset >= 1000) {
                                                          sink.done();
                                                          return true;
                                                      }
                                                      std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                                      sink.write(std::string(100, 's').data(), 100);
                                                      return true;
                                                  });
        });
        papyra::testing::add_redirect_chain(routes);
        server_.start();
    }

    void TearDown() override { fs::remove_all(temp_); }

    Result<std::string> download(const std::string& url, const std::string& version) {
        return download_installer(url, version, temp_, progress_.emitter(), {});
    }

    // Where a download with this file name ends up; it builds the path without checking that the
    // file exists.
    fs::path installer(const std::string& name) const { return temp_ / "papyra-updates" / name; }

    fs::path temp_;
    papyra::testing::LocalServer server_;
    papyra::testing::ProgressRecorder progress_;
    std::string last_agent_;
};

TEST_F(InstallerDownloadTest, SavesUnderTheCleanedNameAndReportsTheFirstChunkAndTheEnd) {
    // The surrounding spaces and the query must not reach the file name: the extension is taken
    // from /Setup.MSI and lowercased.
    const auto url = "  " + server_.url("/Setup.MSI") + "?channel=stable  ";
    const auto path = download(url, "2.0 beta/3");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(*path, installer("Papyra-Setup-2.0_beta_3.msi").string());
    EXPECT_EQ(read_file(*path), std::string(1000, 'a'));
    EXPECT_EQ(last_agent_, "Papyra-Updater/1.0");
    const json event = {{"downloaded", 1000}, {"total", 1000}};
    // The same event is expected twice: once for the first chunk, which already holds all 1000
    // bytes, and once for the end of the download.
    EXPECT_EQ(progress_.payloads(), (std::vector<json>{event, event}));
    // JSON compares 1000 and 1000.0 as equal, so the text is checked as well to pin down whole
    // numbers.
    EXPECT_EQ(event.dump(), R"({"downloaded":1000,"total":1000})");
}

TEST_F(InstallerDownloadTest, AnEmptyBodyGivesOneFinalEventAndAnEmptyFile) {
    // An empty version is replaced by "latest" in the file name.
    const auto path = download(server_.url("/empty.exe"), "");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(*path, installer("Papyra-Setup-latest.exe").string());
    EXPECT_EQ(read_file(*path), "");
    EXPECT_EQ(progress_.payloads(), (std::vector<json>{{{"downloaded", 0}, {"total", 0}}}));
}

TEST_F(InstallerDownloadTest, SlowBodyWithoutLengthIsReportedAtMostEvery120Milliseconds) {
    const auto path = download(server_.url("/slow.exe"), "1.0");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(read_file(*path).size(), 1000u);

    const auto& events = progress_.events;
    // Chunks come about 50 ms apart, so with a gap of 120 ms roughly every third one is reported:
    // 100, 400, 700 and 1000 bytes, then the final event. The limits are loose because the timing
    // varies, but fewer than 10 events shows that some chunks were skipped.
    ASSERT_GE(events.size(), 3u);
    EXPECT_LT(events.size(), 10u);
    // Without a declared length the total is null, in the last event too.
    EXPECT_EQ(events.front().payload, (json{{"downloaded", 100}, {"total", nullptr}}));
    EXPECT_EQ(events.back().payload, (json{{"downloaded", 1000}, {"total", nullptr}}));
    // The last event is left out, because it is sent at the end however little time has passed and
    // may repeat the byte count before it. The 115 ms limit leaves 5 ms for measuring differences.
    for (std::size_t i = 1; i + 1 < events.size(); ++i) {
        EXPECT_TRUE(events[i].payload["total"].is_null());
        EXPECT_GT(events[i].payload["downloaded"], events[i - 1].payload["downloaded"]);
        EXPECT_GE(events[i].at - events[i - 1].at, std::chrono::milliseconds(115));
    }
}

TEST_F(InstallerDownloadTest, ConnectionCutHalfWayLeavesThePartialFile) {
    const auto path = download(server_.url("/cut.exe"), "1.0");
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error(), "下载中断");
    // The 2000 bytes that arrived stay on disk under the final name, so the file's presence does
    // not prove a complete download; only a successful result does.
    EXPECT_EQ(read_file(installer("Papyra-Setup-1.0.exe")), std::string(2000, 'c'));
}

TEST_F(InstallerDownloadTest, FailuresBeforeTheBodyWriteNothing) {
    const struct {
        std::string url;
        const char* error;
    } cases[] = {
        {server_.url("/missing.exe"), "下载失败（HTTP 404）"},
        {server_.url("/hop/9"), "网络错误，下载失败"},
        {"http://127.0.0.1:1/setup.exe", "网络错误，下载失败"},
        {"ftp://127.0.0.1/setup.exe", "无效的更新地址"},
        {"file:///etc/hostname", "无效的更新地址"},
    };
    for (const auto& [url, error] : cases) {
        const auto path = download(url, "1.0");
        ASSERT_FALSE(path.ok()) << url;
        EXPECT_EQ(path.error(), error) << url;
    }
    // All five addresses would be saved under this one name, so a single check covers every case.
    EXPECT_FALSE(fs::exists(installer("Papyra-Setup-1.0.exe")));
    EXPECT_TRUE(progress_.events.empty());
}

TEST_F(InstallerDownloadTest, FollowsEightRedirects) {
    const auto path = download(server_.url("/hop/8"), "1.0");
    ASSERT_TRUE(path.ok()) << path.error();
    EXPECT_EQ(read_file(*path), "arrived");
}

TEST_F(InstallerDownloadTest, FolderThatCannotBeCreatedOrFileThatCannotBeWritten) {
    // An ordinary file stands where the temporary folder should be, so no papyra-updates folder
    // can be made below it.
    std::ofstream(temp_ / "blocker") << "a file where a folder should be";
    const auto blocked =
        download_installer(server_.url("/Setup.MSI"), "1.0", temp_ / "blocker", progress_.emitter(), {});
    ASSERT_FALSE(blocked.ok());
    EXPECT_EQ(blocked.error(), "无法创建临时目录");

    // A directory already has the installer's name, so the folder step succeeds and opening the
    // file for writing fails.
    fs::create_directories(installer("Papyra-Setup-1.0.msi"));
    const auto unwritable = download(server_.url("/Setup.MSI"), "1.0");
    ASSERT_FALSE(unwritable.ok());
    EXPECT_EQ(unwritable.error(), "无法写入临时文件");
}

// The temporary folder may be shared: what another user put there is not written through.
TEST_F(InstallerDownloadTest, LinksPlantedInTheTemporaryFolderAreNotFollowed) {
    const auto elsewhere = temp_ / "elsewhere";
    fs::create_directories(elsewhere);
    // The link leads to a real, writable directory, so a check that follows links would accept it.
    fs::create_directory_symlink(elsewhere, temp_ / "papyra-updates");
    const auto through_folder = download(server_.url("/Setup.MSI"), "1.0");
    ASSERT_FALSE(through_folder.ok());
    EXPECT_EQ(through_folder.error(), "无法创建临时目录");

    // Removing the link leaves its target in place, and `elsewhere` is used again for the second
    // half. There the folder is real and only the installer's name is a link.
    fs::remove(temp_ / "papyra-updates");
    fs::create_directories(temp_ / "papyra-updates");
    papyra::testing::write_file(elsewhere / "victim", "keep");
    fs::create_symlink(elsewhere / "victim", installer("Papyra-Setup-1.0.msi"));
    const auto through_file = download(server_.url("/Setup.MSI"), "1.0");
    ASSERT_FALSE(through_file.ok());
    EXPECT_EQ(through_file.error(), "无法写入临时文件");
    // The error alone is not enough: the linked file must also not have been emptied or
    // overwritten.
    EXPECT_EQ(read_file(elsewhere / "victim"), "keep");
}

// An earlier download that was verified and started is executable; the file
// that replaces it has not been verified.
TEST_F(InstallerDownloadTest, RewritingAnInstallerTakesItsExecutePermissionAway) {
    ASSERT_TRUE(download(server_.url("/Setup.MSI"), "1.0").ok());
    const auto path = installer("Papyra-Setup-1.0.msi");
    // Opening an existing file for writing keeps its mode, so the second download has to clear
    // this bit itself.
    fs::permissions(path, fs::perms::owner_exec, fs::perm_options::add);
    ASSERT_TRUE(download(server_.url("/Setup.MSI"), "1.0").ok());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    // The mask 0111 covers the execute bits of owner, group and others.
    EXPECT_EQ(status.st_mode & 0111, 0u);
}

}  // namespace
}  // namespace papyra::update
