/*
 * Checks how files handed over from outside are taken in, first as a URI list turned into local
 * paths, then as paths turned into file records. The list tests work on text alone and need no
 * files on disk. The reading test builds real entries in a temporary folder that lives for one
 * test, and expects a record for each path that leads to a regular file, in the order given.
 */
#include "services/fs/handed_files.hpp"

#include <fstream>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace papyra::services::fs {
namespace {

namespace stdfs = std::filesystem;

TEST(HandedFiles, UriListGivesTheLocalFilesInOrder) {
    const struct {
        const char* list;
        std::vector<stdfs::path> paths;
    } cases[] = {
        {"file:///home/ada/a.png\r\nfile:///home/ada/b.pdf\r\n", {"/home/ada/a.png", "/home/ada/b.pdf"}},
        {"file:///tmp/%E7%AC%94%E8%AE%B0%201.txt", {"/tmp/笔记 1.txt"}},
        {"# a comment\nfile://localhost/tmp/x\n\n", {"/tmp/x"}},
        {"https://example.com/a.png\nfile://server/share/a.png\nfile:///tmp/%zz\nnot a uri", {}},
        {"", {}},
    };
    // Unusable entries are left out without an error: the fourth list has a web address, a remote
    // host, a bad escape and plain text, and gives no paths.
    for (const auto& c : cases) EXPECT_EQ(local_paths_in_uri_list(c.list), c.paths) << c.list;
}

class HandedFilesReading : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = stdfs::temp_directory_path() / ("papyra-handed-" + std::to_string(::getpid()));
        stdfs::create_directories(root_);
    }
    void TearDown() override { stdfs::remove_all(root_); }

    stdfs::path write(const std::string& name, const std::string& content) {
        const auto path = root_ / name;
        // The temporary stream closes at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    stdfs::path root_;
};

TEST_F(HandedFilesReading, FindsRegularFilesWithNameTypeAndSizeWithoutReadingThemAndSkipsTheRest) {
    // The length is given because the text holds NUL bytes, which would end a plain C string after
    // 8 of its 16 bytes.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const auto image = write("shot.png", png);
    const auto text = write("notes.md", "# 笔记\n");
    stdfs::create_directory(root_ / "folder");
    ASSERT_EQ(::mkfifo((root_ / "pipe").c_str(), 0600), 0);
    stdfs::create_symlink(image, root_ / "link.png");

    const auto files =
        find_handed_files({image, root_ / "folder", root_ / "pipe", root_ / "gone", text, root_ / "link.png"});
    ASSERT_EQ(files.size(), 3U);
    EXPECT_EQ(files[0].name, "shot.png");
    EXPECT_EQ(files[0].mime_type, "image/png");
    EXPECT_EQ(files[0].size, png.size());
    EXPECT_TRUE(files[0].bytes.empty());
    // A record names the resolved file as its source, so the link below keeps its own name but
    // shares this source.
    EXPECT_EQ(files[0].source, stdfs::canonical(image));
    EXPECT_EQ(files[1].name, "notes.md");
    EXPECT_EQ(files[1].mime_type, "text/markdown");
    EXPECT_EQ(files[2].name, "link.png");
    EXPECT_EQ(files[2].source, stdfs::canonical(image));
}

}  // namespace
}  // namespace papyra::services::fs
