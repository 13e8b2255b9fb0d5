/*
 * Sets environment variables, builds BaseDirectories from them and compares the resolved folders.
 * A folder that cannot be worked out is an empty optional, not an error. The last test needs no
 * environment and checks the lookup by number and by variable name.
 */
#include "platform/base_directory.hpp"

#include <gtest/gtest.h>

#include "support/scoped_environment.hpp"

namespace papyra::platform {
namespace {

class BaseDirectoryTest : public ::testing::Test {
protected:
    // Runs before each test body, so the variables are in place when from_environment is called.
    // The mix is deliberate input: two absolute XDG values, one missing and one relative.
    void SetUp() override {
        env_.set("HOME", "/home/ada");
        env_.set("XDG_CONFIG_HOME", "/xdg/config");
        env_.set("XDG_DATA_HOME", "/xdg/data");
        env_.unset("XDG_CACHE_HOME");
        env_.set("XDG_RUNTIME_DIR", "relative/runtime");
        env_.set("TMPDIR", "/scratch");
    }

    testing::ScopedEnvironment env_;
};

TEST_F(BaseDirectoryTest, ResolvesTheApplicationFoldersFromXdg) {
    const auto dirs = BaseDirectories::from_environment("com.papyra.local");
    struct Case {
        BaseDirectory directory;
        const char* expected;
    };
    // The unset XDG_CACHE_HOME falls back to HOME plus ".cache". Cache stays without the
    // identifier, while AppCache appends it.
    const Case cases[] = {
        {BaseDirectory::AppConfig, "/xdg/config/com.papyra.local"},
        {BaseDirectory::AppData, "/xdg/data/com.papyra.local"},
        {BaseDirectory::AppLocalData, "/xdg/data/com.papyra.local"},
        {BaseDirectory::AppLog, "/xdg/data/com.papyra.local/logs"},
        {BaseDirectory::AppCache, "/home/ada/.cache/com.papyra.local"},
        {BaseDirectory::Cache, "/home/ada/.cache"},
        {BaseDirectory::Font, "/xdg/data/fonts"},
        {BaseDirectory::Executable, "/home/ada/.local/bin"},
        {BaseDirectory::Home, "/home/ada"},
        {BaseDirectory::Temp, "/scratch"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(dirs.resolve(c.directory).has_value()) << c.expected;
        EXPECT_EQ(dirs.resolve(c.directory)->string(), c.expected);
    }
    // A relative XDG value is ignored, as the XDG rules say.
    EXPECT_FALSE(dirs.resolve(BaseDirectory::Runtime).has_value());
}

TEST_F(BaseDirectoryTest, WithoutHomeTheApplicationConfigFolderIsUnknown) {
    env_.unset("HOME");
    env_.unset("XDG_CONFIG_HOME");
    // Built after the variables are removed. With neither XDG_CONFIG_HOME nor HOME there is no
    // base to append the identifier to.
    const auto dirs = BaseDirectories::from_environment("com.papyra.local");
    EXPECT_FALSE(dirs.resolve(BaseDirectory::AppConfig).has_value());
}

TEST(PathVariable, CodesAndNamesAgree) {
    EXPECT_EQ(base_directory_from_code(14), BaseDirectory::AppData);
    EXPECT_EQ(base_directory_from_variable("$APPDATA"), BaseDirectory::AppData);
    // Unknown names and numbers give an empty optional, never a default folder.
    EXPECT_EQ(base_directory_from_variable("$LOG"), std::nullopt);
    EXPECT_EQ(base_directory_from_code(0), std::nullopt);
    EXPECT_EQ(base_directory_from_code(24), std::nullopt);
}

}  // namespace
}  // namespace papyra::platform
