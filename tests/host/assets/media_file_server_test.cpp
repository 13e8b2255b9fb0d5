/*
 * Starts a MediaFileServer on a loopback port, limited to the stored attachments by a scope and to
 * callers who know the token, and asks it for files with an HTTP client. SetUp points the home and
 * XDG variables at a temporary folder before the directories are read from the environment, so the
 * scope resolves there. A request then names the file by its full path, percent-encoded behind the
 * token. Stored files come back whole or by range; a wrong token gets no response at all, a path
 * outside the scope a 403.
 */
#include "assets/media_file_server.hpp"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/scoped_environment.hpp"

namespace papyra::assets {
namespace {
namespace fs = std::filesystem;

// The server over a real socket, as the web view's media loader reaches it.
class MediaFileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("papyra-media-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "data/com.papyra.local/page-attachments/p1");
        env_.set("HOME", root_);
        env_.set("XDG_DATA_HOME", root_ / "data");
        env_.set("XDG_CONFIG_HOME", root_ / "config");
        env_.set("XDG_CACHE_HOME", root_ / "cache");
        song_ = root_ / "data/com.papyra.local/page-attachments/p1/a b.wav";
        std::ofstream(song_, std::ios::binary) << "0123456789";
        // Lies in the app's data folder but not under page-attachments, so the scope leaves it
        // out.
        std::ofstream(root_ / "data/com.papyra.local/papyra.db", std::ios::binary) << "private";
        const auto dirs = platform::BaseDirectories::from_environment("com.papyra.local");
        const AssetScope stored_files{{"$APPDATA/page-attachments/**"}, {}};
        auto started = MediaFileServer::start(AssetScopeMatcher(stored_files, dirs), "token123");
        ASSERT_TRUE(started) << started.error();
        server_ = std::move(*started);
        const auto base = server_->base_url();
        ASSERT_TRUE(base.starts_with("http://127.0.0.1:")) << base;
        port_ = std::stoi(base.substr(17, base.find('/', 17) - 17));
    }
    void TearDown() override {
        // The server goes first, so that it is not running while its files are deleted.
        server_.reset();
        fs::remove_all(root_);
    }

    // Slashes are escaped as well, which keeps the whole file path in one segment behind the
    // token: "/a b" becomes "%2Fa%20b".
    static std::string encoded(const fs::path& path) {
        std::string text;
        for (unsigned char c : path.string()) {
            if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
                text += static_cast<char>(c);
            } else {
                char hex[4];
                std::snprintf(hex, sizeof hex, "%%%02X", c);
                text += hex;
            }
        }
        return text;
    }

    httplib::Result get(const std::string& target, const httplib::Headers& headers = {}) {
        httplib::Client client("127.0.0.1", port_);
        // The target is escaped already and has to go out unchanged.
        client.set_url_encode(false);
        client.set_read_timeout(5, 0);
        return client.Get(target, headers);
    }

    testing::ScopedEnvironment env_;
    fs::path root_;
    fs::path song_;
    std::unique_ptr<MediaFileServer> server_;
    int port_ = 0;
};

TEST_F(MediaFileServerTest, ServesAStoredFileWholeAndByRangeUnderTheToken) {
    const auto whole = get("/token123/" + encoded(song_));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->status, 200);
    EXPECT_EQ(whole->body, "0123456789");
    EXPECT_EQ(whole->get_header_value("Content-Type"), "audio/wav");
    EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");

    // Both ends of a range are inclusive, so 3-5 is three bytes.
    const auto part = get("/token123/" + encoded(song_), {{"Range", "bytes=3-5"}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206);
    EXPECT_EQ(part->body, "345");
    EXPECT_EQ(part->get_header_value("Content-Range"), "bytes 3-5/10");
    EXPECT_EQ(part->get_header_value("Content-Length"), "3");
}

TEST_F(MediaFileServerTest, AnswersNothingWithoutTheTokenAndNothingOutsideTheStoredFiles) {
    // The result is false when no HTTP response arrived, which differs from the refusals with a
    // status below.
    EXPECT_FALSE(get("/other/" + encoded(song_)));
    EXPECT_FALSE(get("/" + encoded(song_)));
    const auto outside = get("/token123/" + encoded(root_ / "data/com.papyra.local/papyra.db"));
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->status, 403);
    // The path starts inside the allowed folder and climbs out through "..", so comparing its
    // beginning would not be enough.
    const auto climbing = get("/token123/" + encoded(root_ / "data/com.papyra.local/page-attachments/../papyra.db"));
    ASSERT_TRUE(climbing);
    EXPECT_EQ(climbing->status, 403);
}

}  // namespace
}  // namespace papyra::assets
