/*
 * Calls serve_user_file directly, without a socket, and checks status, headers and the part of the
 * file it names. The answer holds no bytes: its body is an open file with an offset and a length,
 * which body_of reads the way a caller would. SetUp sends the home and XDG variables to a
 * temporary folder, and get builds the directories and the scope from them for each request. The
 * tests cover ranges, paths and links that lead out of the scope, things that are not plain files,
 * and a file too large to be answered whole.
 */
#include "assets/user_file_server.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/scoped_environment.hpp"

namespace papyra::assets {
namespace {
namespace fs = std::filesystem;

// What the shell streams to the page: the named part of the opened file.
std::string body_of(const UserFileResponse& response) {
    if (!response.body) return {};
    std::string bytes(response.body->length, '\0');
    // pread reads at the given offset and leaves the file's position alone. Fewer bytes than
    // promised fail the check, so the length has to match what the file really holds.
    const auto got = ::pread(response.body->fd.get(), bytes.data(), bytes.size(),
                             static_cast<off_t>(response.body->offset));
    EXPECT_EQ(got, static_cast<ssize_t>(bytes.size()));
    return bytes;
}

// The request path is a slash and then the file's absolute path with its own slashes escaped:
// "/tmp/a b.png" becomes "/%2Ftmp%2Fa%20b.png".
std::string encode(const fs::path& path) {
    std::string encoded = "/";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
            encoded += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the closing NUL.
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            encoded += hex;
        }
    }
    return encoded;
}

class UserFileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("papyra-asset-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "data/com.papyra.local/page-assets/p1");
        fs::create_directories(root_ / "Documents");
        env_.set("HOME", root_);
        env_.set("XDG_DATA_HOME", root_ / "data");
        env_.set("XDG_CONFIG_HOME", root_ / "config");
        env_.set("XDG_CACHE_HOME", root_ / "cache");
        image_ = root_ / "data/com.papyra.local/page-assets/p1/a b.png";
        std::ofstream(image_, std::ios::binary) << "0123456789";
        std::ofstream(root_ / "Documents/secret.png", std::ios::binary) << "secret";
    }
    void TearDown() override { fs::remove_all(root_); }

    UserFileResponse get(const std::string& request_path, std::optional<std::string_view> range = std::nullopt) {
        const auto dirs = platform::BaseDirectories::from_environment("com.papyra.local");
        AssetScope scope{{"$APPDATA/**", "$APPLOCALDATA/**", "$APPLOG/**", "$CACHE/**"}, {}};
        return serve_user_file(AssetScopeMatcher(scope, dirs), request_path, range);
    }

    // Compares names exactly, case included, and gives an empty string when the header is absent.
    std::string header(const UserFileResponse& response, const std::string& name) {
        for (const auto& [key, value] : response.headers)
            if (key == name) return value;
        return {};
    }

    testing::ScopedEnvironment env_;
    fs::path root_;
    fs::path image_;
};

TEST_F(UserFileServerTest, ServesAStoredFileWholeOrByRange) {
    const auto whole = get(encode(image_));
    EXPECT_EQ(whole.status, 200u);
    EXPECT_EQ(whole.content_type, "image/png");
    EXPECT_EQ(body_of(whole), "0123456789");

    struct Case {
        const char* range;
        const char* body;
        const char* content_range;
    };
    // The file has ten bytes, at 0 to 9. An open range runs to the end, "-3" means the last three
    // bytes, and an end past the file is drawn back to 9.
    for (const auto& c : {Case{"bytes=2-4", "234", "bytes 2-4/10"}, Case{"bytes=7-", "789", "bytes 7-9/10"},
                          Case{"bytes=-3", "789", "bytes 7-9/10"}, Case{"bytes=8-100", "89", "bytes 8-9/10"}}) {
        const auto part = get(encode(image_), c.range);
        EXPECT_EQ(part.status, 206u) << c.range;
        EXPECT_EQ(body_of(part), c.body) << c.range;
        EXPECT_EQ(header(part, "Content-Range"), c.content_range) << c.range;
    }
    // In turn: a start at the file's size, an end before the start, a unit other than bytes, and
    // two ranges at once. The refusal names the real size so that the caller can ask again.
    for (const char* unsatisfiable : {"bytes=10-", "bytes=5-2", "items=0-1", "bytes=0-1,3-4"}) {
        const auto refused = get(encode(image_), unsatisfiable);
        EXPECT_EQ(refused.status, 416u) << unsatisfiable;
        EXPECT_EQ(header(refused, "Content-Range"), "bytes */10") << unsatisfiable;
    }
}

TEST_F(UserFileServerTest, RefusesWhatLiesOutsideTheScopeOrIsNoPlainFile) {
    const auto escape = root_ / "data/com.papyra.local/page-assets/../../../Documents/secret.png";
    EXPECT_EQ(get(encode(root_ / "Documents/secret.png")).status, 403u);
    EXPECT_EQ(get(encode(escape)).status, 403u);
    // An escape cut off after one digit is a bad request, found before any file is looked for.
    EXPECT_EQ(get("/%2").status, 400u);
    // Inside the scope a missing file may be told as such; outside it the answer is 403.
    EXPECT_EQ(get(encode(root_ / "data/com.papyra.local/page-assets/p1/missing.png")).status, 404u);

    // A link planted in the scope leads nowhere outside it.
    const auto links = root_ / "data/com.papyra.local/page-assets/p1";
    fs::create_symlink("/etc/passwd", links / "passwd.png");
    fs::create_symlink(root_ / "Documents/secret.png", links / "secret.png");
    // Links as such are not refused: this one stays in the scope and is served. It is the target
    // that decides.
    fs::create_symlink(image_, links / "same.png");
    EXPECT_EQ(get(encode(links / "passwd.png")).status, 403u);
    EXPECT_EQ(get(encode(links / "secret.png")).status, 403u);
    EXPECT_EQ(body_of(get(encode(links / "same.png"))), "0123456789");

    const auto fifo = root_ / "data/com.papyra.local/page-assets/p1/pipe.mp3";
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here,
    // so the server has to refuse it without getting stuck.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(get(encode(fifo)).status, 404u);
    EXPECT_EQ(get(encode(root_ / "data/com.papyra.local/page-assets/p1")).status, 404u);
}

// The whole-file answer once read the file into memory and ended the program
// with std::bad_alloc. Now a file of any size is served by ranges, each named
// as a part to stream and none larger than kMaxAnswer; asked for whole, a
// file beyond that is refused.
TEST_F(UserFileServerTest, ServesAFileLargerThanMemoryByRangesOnly) {
    // 100 GiB, or 107374182400 bytes. The shift is done in 64 bits because it would overflow an
    // int.
    constexpr std::uint64_t kSize = std::uint64_t{100} << 30;
    const auto huge = root_ / "data/com.papyra.local/page-assets/p1/huge.mp4";
    std::ofstream(huge, std::ios::binary) << "";
    // Stretching an empty file leaves a hole, so on file systems with sparse files the size costs
    // next to no disk space.
    ASSERT_EQ(::truncate(huge.c_str(), static_cast<off_t>(kSize)), 0);
    const auto size = "/" + std::to_string(kSize);

    const auto whole = get(encode(huge));
    EXPECT_EQ(whole.status, 413u);
    EXPECT_FALSE(whole.body);

    struct Case {
        const char* range;
        std::uint64_t first;
        std::uint64_t length;
    };
    // A range without an end gets a chunk of kMaxRangeChunk. One that names its end (107374182399
    // is the last byte) is cut to kMaxAnswer from its start. A suffix as long as the file is cut
    // as well but keeps its end, so its start moves up to kSize - kMaxAnswer.
    const Case cases[] = {
        {"bytes=-4", kSize - 4, 4},
        {"bytes=0-", 0, kMaxRangeChunk},
        {"bytes=0-107374182399", 0, kMaxAnswer},
        {"bytes=-107374182400", kSize - kMaxAnswer, kMaxAnswer},
    };
    for (const auto& c : cases) {
        const auto part = get(encode(huge), c.range);
        EXPECT_EQ(part.status, 206u) << c.range;
        ASSERT_TRUE(part.body) << c.range;
        EXPECT_EQ(part.body->offset, c.first) << c.range;
        EXPECT_EQ(part.body->length, c.length) << c.range;
        // Content-Range has to give the part really sent, not the one asked for, or the caller
        // could not tell where to go on.
        EXPECT_EQ(header(part, "Content-Range"),
                  "bytes " + std::to_string(c.first) + "-" + std::to_string(c.first + c.length - 1) + size)
            << c.range;
    }
    // The hole reads as zeros, which shows that offsets this far into a file reach pread whole.
    EXPECT_EQ(body_of(get(encode(huge), "bytes=-4")), std::string(4, '\0'));
}

}  // namespace
}  // namespace papyra::assets
