#include "platform/base_directory.hpp"

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace papyra::platform {
namespace {

class BaseDirectoryTest : public ::testing::Test {
protected:
    // Other tests rely on the real environment; give it back afterwards.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

    void SetUp() override {
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("HOME", "/home/ada", 1);
        setenv("XDG_CONFIG_HOME", "/xdg/config", 1);
        setenv("XDG_DATA_HOME", "/xdg/data", 1);
        unsetenv("XDG_CACHE_HOME");
        setenv("XDG_RUNTIME_DIR", "relative/runtime", 1);
        setenv("TMPDIR", "/scratch", 1);
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(BaseDirectoryTest, ResolvesTheApplicationFoldersFromXdg) {
    const auto dirs = BaseDirectories::from_environment("com.papyra.local");
    struct Case {
        BaseDirectory directory;
        const char* expected;
    };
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
    unsetenv("HOME");
    unsetenv("XDG_CONFIG_HOME");
    const auto dirs = BaseDirectories::from_environment("com.papyra.local");
    EXPECT_FALSE(dirs.resolve(BaseDirectory::AppConfig).has_value());
}

TEST(PathVariable, CodesAndNamesAgree) {
    EXPECT_EQ(base_directory_from_code(14), BaseDirectory::AppData);
    EXPECT_EQ(base_directory_from_variable("$APPDATA"), BaseDirectory::AppData);
    EXPECT_EQ(base_directory_from_variable("$LOG"), std::nullopt);
    EXPECT_EQ(base_directory_from_code(0), std::nullopt);
    EXPECT_EQ(base_directory_from_code(24), std::nullopt);
}

}  // namespace
}  // namespace papyra::platform
