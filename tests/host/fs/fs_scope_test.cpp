// Which paths the service acts on: the permission tables decide, on the
// normalised path, and a refused call touches nothing.
#include <string>

#include "fs_fixture.hpp"

namespace papyra::fs_test {
namespace {

using nlohmann::json;

TEST_F(FsServiceTest, ChecksEveryPathAndActsOnTheNormalisedOne) {
    const auto app = app_data().string();
    const auto docs = documents().string();
    put_file(documents() / "notes.md", "notes");
    put_file(app_data() / "localstorage" / "x", "webkit");
    put_file(app_data() / "page-assets" / "p1" / "a.png", "png");
    const json recursive = {{"recursive", true}};

    struct Case {
        std::string command;
        json args;
        std::string refused;  // the path named by "forbidden path: …"; empty when allowed
    };
    const Case cases[] = {
        // User-chosen files anywhere; stored files below the data folder.
        {"read_file", {{"path", docs + "/notes.md"}}, ""},
        {"read_file", {{"path", app + "/page-assets/p1/../p1/./a.png"}}, ""},
        {"exists", {{"path", (root_ / "nowhere" / "at-all").string()}}, ""},
        {"copy_file", {{"fromPath", docs + "/notes.md"}, {"toPath", app + "/page-assets/p1/n.md"}}, ""},
        // WebKit's own data is refused although "**" allows every path: deny
        // wins, after ".." is resolved, with either slash and in any case.
        {"read_file", {{"path", app + "/localstorage/x"}}, app + "/localstorage/x"},
        {"read_text_file", {{"path", app + "\\localstorage\\x"}}, app + "\\localstorage\\x"},
        {"read_file", {{"path", app + "/LocalStorage/x"}}, app + "/LocalStorage/x"},
        {"exists", {{"path", app + "/page-assets/../localstorage/x"}}, app + "/page-assets/../localstorage/x"},
        {"write_text_file", {{"path", app + "/localstorage/x"}, {"data", "changed"}}, app + "/localstorage/x"},
        {"remove", {{"path", app + "/localstorage"}, {"options", recursive}}, app + "/localstorage"},
        // Both paths of a copy are checked.
        {"copy_file", {{"fromPath", app + "/localstorage/x"}, {"toPath", docs + "/x"}}, app + "/localstorage/x"},
        {"copy_file", {{"fromPath", docs + "/notes.md"}, {"toPath", app + "/localstorage/y"}}, app + "/localstorage/y"},
        // Folders are made, and listed, in the application folders only.
        {"mkdir", {{"path", app + "\\page-assets\\p2"}, {"options", recursive}}, ""},
        {"mkdir", {{"path", docs + "/new"}, {"options", recursive}}, docs + "/new"},
        {"mkdir", {{"path", app + "/../escape"}, {"options", recursive}}, app + "/../escape"},
        {"mkdir", {{"path", app + "-evil/x"}, {"options", recursive}}, app + "-evil/x"},
        {"read_dir", {{"path", app + "/page-assets"}}, ""},
        {"read_dir", {{"path", docs}}, docs},
        // The tables ignore ASCII case, as on the system they were written
        // for; on Linux this names a folder of its own.
        {"mkdir", {{"path", (root_ / "DATA" / "COM.PAPYRA.LOCAL" / "x").string()}, {"options", recursive}}, ""},
    };
    for (const auto& c : cases) {
        const auto before = tree_of(root_);
        const auto reply = call(c.command, c.args);
        if (c.refused.empty()) {
            EXPECT_FALSE(std::holds_alternative<ipc::InvokeError>(reply)) << c.command << " " << c.args.dump();
            continue;
        }
        EXPECT_EQ(error_of(reply), "forbidden path: " + c.refused) << c.command;
        EXPECT_EQ(tree_of(root_), before) << c.command << " " << c.args.dump();
    }
    EXPECT_TRUE(std::filesystem::is_directory(app_data() / "page-assets" / "p2"));
    EXPECT_EQ(file_text(app_data() / "page-assets" / "p1" / "n.md"), "notes");
}

// A symbolic link planted below an allowed folder once reached WebKit's own
// data (read, copy, overwrite): the scope read the written path only.
TEST_F(FsServiceTest, JudgesWhereLinksLeadAsWellAsThePathWritten) {
    const auto assets = app_data() / "page-assets";
    put_file(app_data() / "localstorage" / "x", "webkit");
    std::filesystem::create_directories(assets);
    std::filesystem::create_directory_symlink(app_data() / "localstorage", assets / "folder-link");
    std::filesystem::create_symlink(app_data() / "localstorage" / "x", assets / "file-link");
    std::filesystem::create_directory_symlink(documents(), assets / "docs");
    const auto through = (assets / "folder-link" / "x").string();
    const auto file_link = (assets / "file-link").string();
    const auto docs_link = (assets / "docs" / "new").string();
    const auto elsewhere = (documents() / "y").string();

    struct Case {
        std::string command;
        json args;
        std::string refused;
    };
    const Case cases[] = {
        {"read_file", {{"path", through}}, through},
        {"read_file", {{"path", file_link}}, file_link},
        {"write_text_file", {{"path", file_link}, {"data", "changed"}}, file_link},
        {"copy_file", {{"fromPath", through}, {"toPath", elsewhere}}, through},
        {"copy_file", {{"fromPath", (documents() / "none").string()}, {"toPath", through}}, through},
        {"read_dir", {{"path", (assets / "folder-link").string()}}, (assets / "folder-link").string()},
        {"mkdir", {{"path", docs_link}}, docs_link},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(call(c.command, c.args)), "forbidden path: " + c.refused) << c.command;

    // Removing the link takes the link only, so only where it stands counts.
    EXPECT_TRUE(value_of(call("remove", {{"path", file_link}})).is_null());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(file_link)));
    EXPECT_EQ(file_text(app_data() / "localstorage" / "x"), "webkit");
}

}  // namespace
}  // namespace papyra::fs_test
