/*
 * Pins down the path functions as operations on text, mostly with tables of input and expected
 * output. The functions for names normalise first, which is why trailing slashes and ".." do not
 * confuse them. Only resolve consults the process, for its current folder. An operation that finds
 * no suitable name returns an error, and expect_answers lets dirname and extname share one loop
 * for both kinds of outcome.
 */
#include "services/path/path_text.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace papyra::services::path {
namespace {

TEST(PathText, NormalizeResolvesDotsAndSeparatorsWithoutTheDisk) {
    struct Case {
        const char* path;
        const char* normal;
    };
    // A ".." removes the name before it. With nothing left to remove it is kept in a relative path
    // and dropped at the root: "a/../.." becomes "..", but "/a/../../b" becomes "/b". A path that
    // cancels out completely becomes ".", never an empty text.
    const Case cases[] = {
        {"", "."},
        {".", "."},
        {"./", "."},
        {"/", "/"},
        {"//", "/"},
        {"a/b/", "a/b"},
        {"a//b///c", "a/b/c"},
        {"a/./b/../c", "a/c"},
        {"a/..", "."},
        {"a/../..", ".."},
        {"../a/./b/", "../a/b"},
        {"/..", "/"},
        {"/a/../../b", "/b"},
        {"a\\b", "a\\b"},  // a backslash is part of a name on Linux
        {"/home/ada/笔记/./图 1.png", "/home/ada/笔记/图 1.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize(c.path), c.normal) << c.path;
}

TEST(PathText, JoinTakesEverySegmentBelowTheOneBefore) {
    struct Case {
        std::vector<std::string> segments;
        const char* joined;
    };
    // A leading slash in a later segment does not restart the path, which is the difference from
    // resolve. The joined text is then normalised, so "a" and "../b" give "b". Empty segments add
    // nothing, and a list without any text gives ".".
    const Case cases[] = {
        {{}, "."},
        {{"", ""}, "."},
        {{"/"}, "/"},
        {{"/data/com.papyra.local", "page-assets", "0f8c"}, "/data/com.papyra.local/page-assets/0f8c"},
        {{"/notes/", "/img/a.png"}, "/notes/img/a.png"},
        {{"a", "", "b"}, "a/b"},
        {{"a", "../b"}, "b"},
        {{"/a", "../../x"}, "/x"},
        {{"/notes", "./img/a.png"}, "/notes/img/a.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(join(c.segments), c.joined) << ::testing::PrintToString(c.segments);
}

TEST(PathText, ResolveStartsFromTheCurrentFolderOrTheLastAbsoluteSegment) {
    const auto current = std::filesystem::current_path().string();
    struct Case {
        std::vector<std::string> segments;
        std::string resolved;
    };
    // An absolute segment discards what came before it: "/x", "y", "/z", "w" keeps only "/z/w".
    // Without an absolute segment the result hangs below the current folder, and climbing past the
    // root stops at "/".
    const Case cases[] = {
        {{}, current},
        {{"a", "./b/"}, current + "/a/b"},
        {{"/x", "y", "/z", "w"}, "/z/w"},
        {{"/x/", "../.."}, "/"},
        {{"a", "", "/"}, "/"},
    };
    for (const auto& c : cases) {
        const auto resolved = resolve(c.segments);
        ASSERT_TRUE(resolved.ok()) << resolved.error();
        EXPECT_EQ(*resolved, c.resolved) << ::testing::PrintToString(c.segments);
    }
}

TEST(PathText, IsAbsoluteMeansALeadingSlash) {
    EXPECT_TRUE(is_absolute("/a"));
    EXPECT_TRUE(is_absolute("/"));
    EXPECT_FALSE(is_absolute("a/b"));
    EXPECT_FALSE(is_absolute("./a"));
    EXPECT_FALSE(is_absolute(""));
}

// nullopt as the expected answer stands for an error.
struct NameCase {
    const char* path;
    std::optional<std::string> answer;
};

// Takes a plain pointer to a function of one argument, so basename, with its extra extension
// parameter, needs a loop of its own.
void expect_answers(const char* operation, Result<std::string> (*run)(std::string_view),
                    const std::vector<NameCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(operation) + " of \"" + c.path + "\"");
        const auto answer = run(c.path);
        if (!c.answer) {
            EXPECT_FALSE(answer.ok()) << *answer;
            continue;
        }
        // Leaves this helper only, not the test that called it, so the remaining cases are skipped
        // but the caller's next check still runs.
        ASSERT_TRUE(answer.ok()) << answer.error();
        EXPECT_EQ(*answer, *c.answer);
    }
}

TEST(PathText, DirnameIsTheFolderOfTheLastName) {
    // The path is normalised before its last name is taken off: "/a/b/../c" is first "/a/c", whose
    // folder is "/a". In the same way "a/.." is first ".", which has no name to take off. A lone
    // name lies in ".".
    expect_answers("dirname", dirname,
                   {
                       {"/home/ada/notes.md", "/home/ada"},
                       {"/home/ada/", "/home"},
                       {"/a", "/"},
                       {"a", "."},
                       {"../a", ".."},
                       {"/a/b/../c", "/a"},
                       // No name at the end, so no folder that holds it.
                       {"/", std::nullopt},
                       {"", std::nullopt},
                       {".", std::nullopt},
                       {"..", std::nullopt},
                       {"a/..", std::nullopt},
                   });
    EXPECT_EQ(dirname("/").error(), "path has no parent folder: /");
}

TEST(PathText, ExtnameIsTheTextAfterTheLastDotOfTheName) {
    // A leading dot belongs to the name, so ".bashrc" has no extension, and neither has "a.",
    // where nothing follows the dot. A trailing slash is dropped before the search, so "/x/a.txt/"
    // still gives "txt".
    expect_answers("extname", extname,
                   {
                       {"/x/photo.JPEG", "JPEG"},
                       {"a.tar.gz", "gz"},
                       {"a..b", "b"},
                       {"/x/a.txt/", "txt"},
                       {"/x/a.b/photo", std::nullopt},  // the only dot is in a folder's name
                       {".bashrc", std::nullopt},
                       {"a.", std::nullopt},
                       {"photo", std::nullopt},
                       {"/", std::nullopt},
                   });
    EXPECT_EQ(extname("photo").error(), "path has no extension: photo");
}

TEST(PathText, BasenameIsTheLastNameWithoutAMatchingExtension) {
    struct Case {
        const char* path;
        std::optional<std::string_view> extension;
        const char* name;
    };
    // The extension may come with or without its dot and may span several dots, as "tar.gz" does.
    // It is compared case-sensitively and left in place when it does not match, is empty, or would
    // leave no name, as with ".bashrc". "a/b/.." is normalised first, so its name is "a".
    const Case cases[] = {
        {"/a/b.txt", std::nullopt, "b.txt"},
        {"/a/b.txt/", std::nullopt, "b.txt"},
        {"/a/b.txt", "txt", "b"},
        {"/a/b.txt", ".txt", "b"},
        {"/a/b.txt", "", "b.txt"},
        {"/a/b.txt", "md", "b.txt"},
        {"b.TXT", "txt", "b.TXT"},
        {"a.tar.gz", "tar.gz", "a"},
        {".bashrc", "bashrc", ".bashrc"},
        {"a/b/..", std::nullopt, "a"},
    };
    for (const auto& c : cases) {
        const auto name = basename(c.path, c.extension);
        ASSERT_TRUE(name.ok()) << c.path << ": " << name.error();
        EXPECT_EQ(*name, c.name) << c.path << " without " << c.extension.value_or("(none)");
    }
    // What remains after normalising, "/" or "..", is not a name, so there is an error whether or
    // not an extension is given.
    EXPECT_EQ(basename("/", std::nullopt).error(), "path has no file name: /");
    EXPECT_FALSE(basename("..", "txt").ok());
}

}  // namespace
}  // namespace papyra::services::path
