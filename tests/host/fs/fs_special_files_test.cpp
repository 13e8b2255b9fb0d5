// Files that are not regular files, and symbolic links.
#include <string>

#include <sys/stat.h>

#include "fs_fixture.hpp"

namespace papyra::fs_test {
namespace {

using nlohmann::json;

// Devices, FIFOs and folders are refused before they are opened: reading
// /dev/zero would never end and opening a FIFO would wait for a writer, so a
// fault here shows as a call that never answers.
TEST_F(FsServiceTest, RefusesWhatIsNotARegularFile) {
    const auto fifo = (app_data() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto folder = documents().string();
    const auto file = (documents() / "a.txt").string();
    put_file(file, "a");
    struct Case {
        ipc::InvokeRequest request;
        std::string error;
    };
    const auto json_call = [](std::string command, json args) {
        ipc::InvokeRequest request;
        request.command = std::move(command);
        request.args = std::move(args);
        return request;
    };
    const auto write_call = [](std::string path, std::string options) {
        ipc::InvokeRequest request;
        request.command = "write_file";
        request.headers = {{"path", std::move(path)}, {"options", std::move(options)}};
        request.body = {1, 2, 3};
        return request;
    };
    const auto not_regular = [](const std::string& action, const std::string& path) {
        return action + " " + path + ": not a regular file";
    };
    const Case cases[] = {
        {json_call("read_file", {{"path", "/dev/zero"}}), not_regular("cannot read", "/dev/zero")},
        {json_call("read_text_file", {{"path", fifo}}), not_regular("cannot read", fifo)},
        {json_call("read_file", {{"path", folder}}), not_regular("cannot read", folder)},
        {json_call("copy_file", {{"fromPath", "/dev/zero"}, {"toPath", file}}), not_regular("cannot read", "/dev/zero")},
        // The kernel's files look regular but hold the program's environment, or anything.
        {json_call("copy_file", {{"fromPath", "/proc/self/environ"}, {"toPath", file}}),
         not_regular("cannot read", "/proc/self/environ")},
        {json_call("read_file", {{"path", "/proc/self/environ"}}), not_regular("cannot read", "/proc/self/environ")},
        {json_call("read_text_file", {{"path", "/sys/kernel/uevent_seqnum"}}),
         not_regular("cannot read", "/sys/kernel/uevent_seqnum")},
        {json_call("copy_file", {{"fromPath", fifo}, {"toPath", file}}), not_regular("cannot read", fifo)},
        {json_call("copy_file", {{"fromPath", file}, {"toPath", fifo}}), not_regular("cannot write", fifo)},
        {write_call(fifo, "{}"), not_regular("cannot write", fifo)},
        {write_call(fifo, R"({"append":true})"), not_regular("cannot write", fifo)},
        {write_call(folder, "{}"), not_regular("cannot write", folder)},
    };
    for (const auto& c : cases) EXPECT_EQ(error_of(call(c.request)), c.error) << c.request.command;
    struct stat status {};
    ASSERT_EQ(::stat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(file_text(file), "a");
}

// Links are followed wherever a file's content is read or written, so a link
// the user chose behaves like the file it points to; removal and listings
// take the link itself. The scope is tested on the path as given.
TEST_F(FsServiceTest, FollowsLinksToContentButRemovesTheLinkItself) {
    const auto target = documents() / "real.md";
    put_file(target, "real");
    const auto link = app_data() / "link.md";
    std::filesystem::create_symlink(target, link);

    EXPECT_EQ(bytes_of(call("read_file", {{"path", link.string()}})), to_bytes("real"));
    EXPECT_TRUE(value_of(send_bytes("write_file", link.string(), to_bytes("new"))).is_null());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(file_text(target), "new");
    const auto copy = app_data() / "copy.md";
    EXPECT_TRUE(value_of(call("copy_file", {{"fromPath", link.string()}, {"toPath", copy.string()}})).is_null());
    EXPECT_FALSE(std::filesystem::is_symlink(copy));
    EXPECT_EQ(file_text(copy), "new");

    EXPECT_TRUE(value_of(call("remove", {{"path", link.string()}})).is_null());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
    EXPECT_EQ(file_text(target), "new");

    // A recursive removal empties its folder without following a link out of it.
    const auto stored = app_data() / "page-assets";
    std::filesystem::create_directories(stored);
    std::filesystem::create_directory_symlink(documents(), stored / "docs");
    EXPECT_TRUE(value_of(call("remove", {{"path", stored.string()}, {"options", {{"recursive", true}}}})).is_null());
    EXPECT_FALSE(std::filesystem::exists(stored));
    EXPECT_EQ(file_text(target), "new");

    // A link to a device is refused like the device; a link to nothing does not exist.
    std::filesystem::create_symlink("/dev/zero", app_data() / "zero");
    EXPECT_EQ(error_of(call("read_file", {{"path", (app_data() / "zero").string()}})),
              "cannot read " + (app_data() / "zero").string() + ": not a regular file");
    // So is a link into /proc, judged by where it leads.
    std::filesystem::create_symlink("/proc/self/environ", app_data() / "environ.png");
    EXPECT_EQ(error_of(call("copy_file", {{"fromPath", (app_data() / "environ.png").string()},
                                         {"toPath", (app_data() / "copy.png").string()}})),
              "cannot read " + (app_data() / "environ.png").string() + ": not a regular file");
    EXPECT_FALSE(std::filesystem::exists(app_data() / "copy.png"));
    std::filesystem::create_symlink(documents() / "gone.md", app_data() / "dangling");
    EXPECT_EQ(value_of(call("exists", {{"path", (app_data() / "dangling").string()}})), false);
}

}  // namespace
}  // namespace papyra::fs_test
