/*
 * Checks which folder, page and file names page_file_target turns into a path below the data
 * folder, and which it refuses. The tests run on a real directory tree, because the function
 * creates folders and has to notice symbolic links.
 */
#include "services/stored_files/page_file_target.hpp"

#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace papyra::services::stored_files {
namespace {
namespace fs = std::filesystem;

class PageFileTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("papyra-target-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "elsewhere");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

TEST_F(PageFileTargetTest, MakesThePageFolderAndNamesTheFileInIt) {
    const auto target = page_file_target(root_ / "data", "page-assets", "p 1", "0f8e-4a.png");
    ASSERT_TRUE(target) << target.error();
    EXPECT_EQ(*target, root_ / "data/page-assets/p 1/0f8e-4a.png");
    EXPECT_TRUE(fs::is_directory(root_ / "data/page-assets/p 1"));
}

// Each row has one bad part, so a refusal points to that part: an unlisted folder, a page that is
// empty, a dot name or holds a slash, or a file name without a plain stem and lowercase extension.
TEST_F(PageFileTargetTest, RefusesWhatCouldLeaveThePageFolders) {
    const struct {
        const char* folder;
        const char* page;
        const char* name;
    } cases[] = {
        {"page-notes", "p1", "a.png"},        {"..", "p1", "a.png"},
        {"page-assets", "..", "a.png"},       {"page-assets", ".", "a.png"},
        {"page-assets", "a/../..", "a.png"},  {"page-assets", "", "a.png"},
        {"page-assets", "p1", "../a.png"},    {"page-assets", "p1", "a.PNG"},
        {"page-assets", "p1", "noextension"}, {"page-assets", "p1", ".png"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(page_file_target(root_ / "data", c.folder, c.page, c.name))
            << c.folder << " " << c.page << " " << c.name;
    }
    // A refused folder name must not leave a new folder behind.
    EXPECT_FALSE(fs::exists(root_ / "data/page-notes"));
}

TEST_F(PageFileTargetTest, RefusesAPageFolderThatLinksOutOfTheDataFolder) {
    fs::create_directories(root_ / "data/page-attachments");
    fs::create_directory_symlink(root_ / "elsewhere", root_ / "data/page-attachments/p1");
    EXPECT_FALSE(page_file_target(root_ / "data", "page-attachments", "p1", "a.txt"));
}

}  // namespace
}  // namespace papyra::services::stored_files
