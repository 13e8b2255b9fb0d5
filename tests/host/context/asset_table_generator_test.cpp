/*
 * Runs the generator program, whose path comes from the macro ASSET_TABLE_GENERATOR, on a small
 * folder tree and inspects the C++ source it writes. The fixture builds a temporary tree for each
 * test and removes it afterwards; run_generator() starts the program through the shell and
 * generated() reads its output back. The tests therefore judge the generator by its exit status,
 * the text it writes and the file's modification time.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace papyra {
namespace {
namespace fs = std::filesystem;

class AssetTableGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "papyra-generator-XXXXXX").string();
        // mkdtemp creates the directory and replaces the six X characters in place, so it needs a
        // writable string, and root_ can take the path only after the call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        write("dist/index.html", "<!doctype html><script type=\"module\" src=\"/assets/app.js\"></script>");
        write("dist/assets/app.js", "export {};");
        // An inline script and an inline style; the style tag is in capitals and has an attribute,
        // so its digest is found only if the tag is matched regardless of case.
        write("dist/sub/page.html", "<script>alert(1)</script><STYLE media=all>p{color:red}</STYLE>");
        // A hidden file and a file inside a hidden folder, neither of which may reach the table.
        write("dist/.DS_Store", "x");
        write("dist/.cache/hidden.js", "x");
        write("scripts/bridge.js", "console.log('papyra');\n");
    }
    void TearDown() override { fs::remove_all(root_); }

    void write(const std::string& relative, const std::string& text) {
        // The relative path must not begin with a slash: operator/ would then drop root_ and write
        // outside the temporary tree.
        const auto path = root_ / relative;
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the generator starts. Binary mode keeps the bytes exactly as given, which the digests
        // depend on.
        std::ofstream(path, std::ios::binary) << text;
    }

    int run_generator() {
        // The single quotes keep the shell from splitting a path that contains spaces.
        const std::string command = std::string("'") + ASSET_TABLE_GENERATOR + "' --dist '" + (root_ / "dist").string() +
                                    "' --out '" + out().string() + "' '" + (root_ / "scripts/bridge.js").string() + "'";
        // On POSIX this is a wait status, not the plain exit code, so callers only compare it with
        // zero.
        return std::system(command.c_str());
    }

    fs::path out() const { return root_ / "generated/embedded_assets.cpp"; }

    std::string generated() const {
        std::ifstream in(out());
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

TEST_F(AssetTableGeneratorTest, WritesTheTableWithKeysInByteOrderAndTheHashes) {
    ASSERT_EQ(run_generator(), 0);
    const std::string source = generated();

    const auto app = source.find("AssetEntry{\"/assets/app.js\"");
    const auto index = source.find("AssetEntry{\"/index.html\"");
    const auto page = source.find("AssetEntry{\"/sub/page.html\"");
    // A missing key yields npos, the largest value, which would pass the comparison index < page
    // below; hence presence is asserted first.
    ASSERT_NE(app, std::string::npos);
    ASSERT_NE(index, std::string::npos);
    ASSERT_NE(page, std::string::npos);
    // In byte order "/a" comes before "/i" and "/i" before "/s".
    EXPECT_LT(app, index);
    EXPECT_LT(index, page);
    EXPECT_EQ(source.find("DS_Store"), std::string::npos);
    EXPECT_EQ(source.find("hidden.js"), std::string::npos);

    // Base64 SHA-256 digests computed independently of the generator.
    EXPECT_NE(source.find("\"'sha256-GPuGSW5dgUAVJkzAXrKDcl2T9mQVCoL0SAPdnvmzwJg='\""), std::string::npos)
        << "page script";
    EXPECT_NE(source.find("\"'sha256-bhHHL3z2vDgxUt0W3dWQOrprscmda2Y5pLsLg4GF+pI='\""), std::string::npos)
        << "inline script";
    EXPECT_NE(source.find("\"'sha256-p0bF+un5yUb9MBO6xRb8kPHlY2BdpHVtLiFkDrZPF64='\""), std::string::npos)
        << "inline style";
    // The script with src contributes nothing, not the digest of its empty text.
    EXPECT_EQ(source.find("'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='"), std::string::npos);
    EXPECT_NE(source.find("PageHashes{\"/index.html\""), std::string::npos);
    // The script was passed with its full path, but the table names it by file name alone.
    EXPECT_NE(source.find("PageScript{\"bridge.js\""), std::string::npos);
}

TEST_F(AssetTableGeneratorTest, LeavesAnUnchangedOutputUntouched) {
    ASSERT_EQ(run_generator(), 0);
    const auto first = fs::last_write_time(out());
    ASSERT_EQ(run_generator(), 0);
    // Rewriting even identical bytes would give the file a new time and make a build compile it
    // again.
    EXPECT_EQ(fs::last_write_time(out()), first);

    // The counterpart: changed input must replace the output, so skipping the write cannot hide a
    // stale table.
    write("dist/assets/app.js", "export const changed = 1;");
    ASSERT_EQ(run_generator(), 0);
    EXPECT_NE(fs::last_write_time(out()), first);
}

TEST_F(AssetTableGeneratorTest, RefusesADistWithoutEntryDocument) {
    // The other dist files stay in place, so the refusal comes from the missing index.html alone.
    fs::remove(root_ / "dist/index.html");
    EXPECT_NE(run_generator(), 0);
}

}  // namespace
}  // namespace papyra
