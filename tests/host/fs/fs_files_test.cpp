// Whole-file reads and writes, copies, folders and listings on real files.
#include <algorithm>
#include <string>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

#include "fs_fixture.hpp"

namespace papyra::fs_test {
namespace {

using nlohmann::json;

TEST_F(FsServiceTest, WritesAndReadsBackEveryByte) {
    const auto folder = app_data() / "page-assets" / "p1";
    ASSERT_TRUE(value_of(call("mkdir", {{"path", folder.string()}, {"options", {{"recursive", true}}}})).is_null());
    // The header carries the path URI-encoded: blanks and Chinese survive.
    const auto file = folder / "图 1.bin";
    // Three rounds of all 256 byte values make 768 bytes, including NUL and line breaks, so a
    // conversion to text anywhere on the way would show.
    ipc::Bytes bytes;
    for (int round = 0; round < 3; ++round) {
        for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<std::uint8_t>(value));
    }
    EXPECT_TRUE(value_of(send_bytes("write_file", file.string(), bytes, "{}")).is_null());
    EXPECT_EQ(bytes_of(call("read_file", {{"path", file.string()}})), bytes);

    // A shorter write replaces the whole file and leaves no temporary file.
    EXPECT_TRUE(value_of(send_bytes("write_file", file.string(), {7})).is_null());
    // Going from 768 bytes to one shows that no tail of the old content is left behind.
    EXPECT_EQ(bytes_of(call("read_file", {{"path", file.string()}})), ipc::Bytes{7});
    // The single entry is the file itself; a forgotten temporary file would make it two.
    EXPECT_EQ(tree_of(folder).size(), 1u);
}

// Limits the size of files this process may write, so that a write fails
// part of the way through, as on a full disk.
class FileSizeLimit {
public:
    // By default SIGXFSZ ends the process when a write passes the limit. With the signal ignored,
    // the write fails with an error the service can report.
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        rlimit limit = old_limit_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor may raise the
        // soft one again without special rights.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back first and the signal handler second, so there is no moment when the low
    // limit meets the default, fatal action.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        std::signal(SIGXFSZ, old_handler_);
    }
    // A copy would restore the limit and the handler a second time, possibly undoing a newer
    // setting.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_limit_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(FsServiceTest, AFailedWriteLeavesTheOldFileWhole) {
    const auto folder = app_data() / "page-assets";
    const auto file = folder / "a.png";
    put_file(file, "old");
    // The 4096-byte source has to be written before the limit starts, or preparing it would fail
    // too.
    const auto source = documents() / "big.png";
    put_file(source, std::string(4096, 'b'));
    {
        // The limit holds for the whole process, so the block confines it to the two calls under
        // test. Both try to write 4096 bytes where 1024 are allowed.
        const FileSizeLimit limit(1024);
        EXPECT_EQ(error_of(send_bytes("write_file", file.string(), ipc::Bytes(4096, 'x'))),
                  "cannot write " + file.string() + ": File too large");
        EXPECT_EQ(error_of(call("copy_file", {{"fromPath", source.string()}, {"toPath", file.string()}})),
                  "cannot write " + file.string() + ": File too large");
    }
    // Comparing the whole folder proves two things at once: the old content survived, and no
    // partly written file stayed beside it.
    EXPECT_EQ(tree_of(folder), (std::map<std::string, std::string>{{"a.png", "old"}}));
}

TEST_F(FsServiceTest, HonoursAppendAndCreate) {
    const auto file = (app_data() / "log.txt").string();
    const auto missing = (app_data() / "missing.txt").string();
    struct Step {
        std::string path;
        std::string data;
        std::string options;
        std::string error;  // empty when the write succeeds
    };
    // The steps build on one another: the file holds "ab", then "abcd", then "abcdef". The later
    // ones must fail and change nothing.
    const Step steps[] = {
        {file, "ab", R"({"append":false})", ""},
        {file, "cd", R"({"append":true})", ""},
        {file, "ef", R"({"append":true,"create":false})", ""},
        {missing, "x", R"({"create":false})", "cannot write " + missing + ": No such file or directory"},
        {missing, "x", R"({"append":true,"create":false})", "cannot write " + missing + ": No such file or directory"},
        {file, "x", "{", "invalid argument options: expected JSON options"},
        {file, "x", R"({"append":"yes"})", "invalid argument append: expected true or false"},
    };
    for (const auto& step : steps) {
        const auto reply = send_bytes("write_file", step.path, to_bytes(step.data), step.options);
        if (step.error.empty()) {
            EXPECT_TRUE(value_of(reply).is_null()) << step.options;
        } else {
            EXPECT_EQ(error_of(reply), step.error) << step.options;
        }
    }
    // An "x" at the end would mean that a step with bad options had written before its options
    // were checked.
    EXPECT_EQ(file_text(file), "abcdef");
    EXPECT_FALSE(std::filesystem::exists(missing));

    // Appending makes a missing file unless told not to.
    EXPECT_TRUE(value_of(send_bytes("write_file", missing, to_bytes("new"), R"({"append":true})")).is_null());
    EXPECT_EQ(file_text(missing), "new");
}

TEST_F(FsServiceTest, AnswersInTheOrderCallsArrived) {
    const auto file = (app_data() / "order.txt").string();
    // The futures are kept rather than awaited, so many calls can be pending at once.
    std::vector<std::future<ipc::InvokeReply>> answers;
    std::string expected;
    for (int i = 0; i < 50; ++i) {
        const auto piece = std::to_string(i) + ",";
        expected += piece;
        answers.push_back(send("write_text_file", {{"path", file}, {"data", piece}, {"options", {{"append", true}}}}));
    }
    // Sent while writes may still be waiting. It can return the full text "0,1,2," up to "49,"
    // only if all fifty appends ran before it and in order.
    auto read = send("read_text_file", {{"path", file}});
    EXPECT_EQ(value_of(read.get()), expected);
    for (auto& answer : answers) EXPECT_TRUE(value_of(answer.get()).is_null());
}

TEST_F(FsServiceTest, ReadsAndWritesText) {
    const auto file = (documents() / "page.md").string();
    // The page sends text with a byte-order mark; reading it back drops the mark.
    const std::string text = "# 标题\n\n正文\n";
    EXPECT_TRUE(value_of(send_bytes("write_text_file", file, to_bytes("\xEF\xBB\xBF" + text))).is_null());
    // The three additional bytes are the byte-order mark: it is stored in the file and dropped
    // only when the text is read.
    EXPECT_EQ(std::filesystem::file_size(file), text.size() + 3);
    EXPECT_EQ(value_of(call("read_text_file", {{"path", file}})), text);

    // Bytes that are no UTF-8 read as U+FFFD each; NUL stays.
    put_file(file, std::string("a\xFF\xFE" "b\0c", 6));
    // The length 10 is 1 for "a", 3 for each of the two U+FFFD in UTF-8, and 1 each for "b", NUL
    // and "c". Without an explicit length the string would end at the NUL.
    EXPECT_EQ(value_of(call("read_text_file", {{"path", file}})), std::string("a\uFFFD\uFFFDb\0c", 10));

    // Small writes may come as plain JSON: text, or byte values.
    EXPECT_TRUE(value_of(call("write_text_file", {{"path", file}, {"data", "纯文本"}})).is_null());
    EXPECT_EQ(file_text(file), "纯文本");
    // The values 0 and 255 are the ends of the range a byte can hold; 256, tried below, is the
    // first beyond it.
    EXPECT_TRUE(value_of(call("write_file", {{"path", file}, {"data", {0, 255, 10}}})).is_null());
    EXPECT_EQ(bytes_of(call("read_file", {{"path", file}})), (ipc::Bytes{0, 255, 10}));
    EXPECT_EQ(error_of(call("write_file", {{"path", file}, {"data", {256}}})),
              "invalid argument data: expected text or an array of bytes");
}

TEST_F(FsServiceTest, CopiesFiles) {
    const auto source = documents() / "photo.jpg";
    put_file(source, "jpeg bytes");
    // The copy keeps who may read and write it, never the right to run it.
    std::filesystem::permissions(source, std::filesystem::perms(04750));
    const auto copy = app_data() / "copy.jpg";
    EXPECT_TRUE(value_of(call("copy_file", {{"fromPath", source.string()}, {"toPath", copy.string()}})).is_null());
    EXPECT_EQ(file_text(copy), "jpeg bytes");
    // From 04750 the set-user-ID bit and the execute bits go, while read and write stay: 7 becomes
    // 6, 5 becomes 4 and 0 stays 0, which gives 0640.
    EXPECT_EQ(std::filesystem::status(copy).permissions(), std::filesystem::perms(0640));

    // Writing over an executable file leaves a document too.
    std::filesystem::permissions(copy, std::filesystem::perms(0755));
    EXPECT_TRUE(value_of(send_bytes("write_file", copy.string(), to_bytes("new"))).is_null());
    // The same rule applied to the file being replaced: 0755 becomes 0644.
    EXPECT_EQ(std::filesystem::status(copy).permissions(), std::filesystem::perms(0644));

    const auto missing = (documents() / "missing.jpg").string();
    // The message names the side that failed: a missing source is a read error on the source path,
    // a missing target folder a write error on the target path. Copying does not create the
    // folder.
    EXPECT_EQ(error_of(call("copy_file", {{"fromPath", missing}, {"toPath", copy.string()}})),
              "cannot read " + missing + ": No such file or directory");
    const auto nowhere = (app_data() / "no-folder" / "copy.jpg").string();
    EXPECT_EQ(error_of(call("copy_file", {{"fromPath", source.string()}, {"toPath", nowhere}})),
              "cannot write " + nowhere + ": No such file or directory");
}

TEST_F(FsServiceTest, MakesAndRemovesFolders) {
    const auto nested = app_data() / "page-attachments" / "p1" / "deep";
    const auto path = [](const std::filesystem::path& p) { return p.string(); };
    const json recursive = {{"recursive", true}};
    // An explicit false must act like a missing option, which the first step leaves out.
    const json flat = {{"recursive", false}};
    put_file(app_data() / "file", "f");
    struct Step {
        std::string command;
        json args;
        std::string error;  // empty when the call succeeds
    };
    // The order matters, since a step relies on what earlier ones left. Creating a nested folder
    // fails without its parents, works with "recursive" and may then be repeated, but without
    // "recursive" an existing folder is an error. Removal likewise refuses a filled folder until
    // "recursive" is given.
    const Step steps[] = {
        {"mkdir", {{"path", path(nested)}}, "cannot create folder " + path(nested) + ": No such file or directory"},
        {"mkdir", {{"path", path(nested)}, {"options", recursive}}, ""},
        {"mkdir", {{"path", path(nested)}, {"options", recursive}}, ""},
        {"mkdir", {{"path", path(nested)}, {"options", flat}}, "cannot create folder " + path(nested) + ": File exists"},
        {"mkdir",
         {{"path", path(app_data() / "file")}, {"options", recursive}},
         "cannot create folder " + path(app_data() / "file") + ": Not a directory"},
        {"remove",
         {{"path", path(nested.parent_path())}},
         "cannot remove " + path(nested.parent_path()) + ": Directory not empty"},
        {"remove", {{"path", path(nested.parent_path())}, {"options", recursive}}, ""},
        {"remove", {{"path", path(nested)}}, "cannot remove " + path(nested) + ": No such file or directory"},
        {"remove", {{"path", path(app_data() / "file")}}, ""},
        {"mkdir", {{"path", path(nested)}, {"options", "yes"}}, "invalid argument options: expected an object"},
    };
    for (const auto& step : steps) {
        const auto reply = call(step.command, step.args);
        if (step.error.empty()) {
            EXPECT_TRUE(value_of(reply).is_null()) << step.command << " " << step.args.dump();
        } else {
            EXPECT_EQ(error_of(reply), step.error);
        }
    }
    EXPECT_FALSE(std::filesystem::exists(nested.parent_path()));
    EXPECT_FALSE(std::filesystem::exists(app_data() / "file"));
    // The recursive removal took "p1" and what was below it, but not the folder that contained it.
    EXPECT_TRUE(std::filesystem::is_directory(nested.parent_path().parent_path()));
}

TEST_F(FsServiceTest, TellsWhetherAFileExists) {
    put_file(documents() / "a.md", "a");
    // Folders count as existing. A path that runs through a plain file, or through folders that
    // are not there, answers false rather than an error.
    const std::pair<std::filesystem::path, bool> cases[] = {
        {documents() / "a.md", true},
        {documents(), true},
        {documents() / "missing.md", false},
        {documents() / "a.md" / "below-a-file", false},
        {root_ / "no" / "such" / "folder", false},
    };
    for (const auto& [path, exists] : cases) {
        EXPECT_EQ(value_of(call("exists", {{"path", path.string()}})), exists) << path;
    }
}

TEST_F(FsServiceTest, DescribesAnEntryWithoutOpeningIt) {
    put_file(documents() / "a.md", "hello");
    std::filesystem::create_symlink(documents() / "a.md", app_data() / "link.md");
    // Opening a pipe for reading normally blocks until a writer appears, so a service that opened
    // the entry would run into the fixture's time limit here.
    const auto fifo = (app_data() / "pipe").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // The link is followed: it is described as its target, a file of 5 bytes ("hello"), and not as
    // a link.
    const std::pair<std::filesystem::path, json> cases[] = {
        {documents() / "a.md", {{"isFile", true}, {"isDirectory", false}, {"isSymlink", false}, {"size", 5}}},
        {app_data() / "link.md", {{"isFile", true}, {"isDirectory", false}, {"isSymlink", false}, {"size", 5}}},
        {fifo, {{"isFile", false}, {"isDirectory", false}, {"isSymlink", false}, {"size", 0}}},
    };
    for (const auto& [path, description] : cases) {
        EXPECT_EQ(value_of(call("stat", {{"path", path.string()}})), description) << path;
    }
    EXPECT_TRUE(value_of(call("stat", {{"path", documents().string()}}))["isDirectory"].get<bool>());
    const auto missing = (documents() / "missing.md").string();
    EXPECT_EQ(error_of(call("stat", {{"path", missing}})), "cannot describe " + missing + ": No such file or directory");
}

TEST_F(FsServiceTest, ListsAFolder) {
    const auto folder = app_data() / "page-assets";
    put_file(folder / "a.png", "a");
    std::filesystem::create_directory(folder / "p1");
    std::filesystem::create_symlink(folder / "a.png", folder / "link.png");
    auto listing = value_of(call("read_dir", {{"path", folder.string()}}));
    ASSERT_TRUE(listing.is_array());
    // Folder entries come in no particular order, so they are sorted by name before the
    // comparison.
    std::sort(listing.begin(), listing.end(), [](const json& a, const json& b) { return a["name"] < b["name"]; });
    // Unlike stat, a listing describes the link itself: "link.png" is a symlink and not a file,
    // although it points to one.
    EXPECT_EQ(listing, json::parse(R"([
        {"name": "a.png", "isDirectory": false, "isFile": true, "isSymlink": false},
        {"name": "link.png", "isDirectory": false, "isFile": false, "isSymlink": true},
        {"name": "p1", "isDirectory": true, "isFile": false, "isSymlink": false}
    ])"));
    const auto file = (folder / "a.png").string();
    EXPECT_EQ(error_of(call("read_dir", {{"path", file}})), "cannot list folder " + file + ": Not a directory");
}

TEST_F(FsServiceTest, RefusesWhatItCannotServe) {
    // Granted, but the interface never keeps a file open or reads line by line.
    for (const auto* command : {"open", "read", "write", "read_text_file_lines", "read_text_file_lines_next"}) {
        // The error has to come from the service itself; a call without a grant would already be
        // turned away by the fixture's permission check.
        EXPECT_EQ(error_of(call(command, {{"path", (documents() / "a").string()}})),
                  std::string("plugin:fs|") + command + " is not supported");
    }
    EXPECT_EQ(error_of(call("read_file", json::object())), "invalid argument path: expected a path");
    EXPECT_EQ(error_of(call("copy_file", {{"fromPath", "/tmp/a"}})), "invalid argument toPath: expected a path");
    // An empty path is a valid string, so it passes the argument check and is refused as a path;
    // nothing follows the colon because the path is empty.
    EXPECT_EQ(error_of(send_bytes("write_file", "", {})), "forbidden path: ");
    EXPECT_EQ(error_of(call("write_file", {{"path", 5}, {"data", "x"}})), "invalid argument path: expected a path");
    // A broken escape, or an escaped NUL that would cut the path short.
    for (const auto* header : {"%2Ftmp%2", "%2Ftmp%00x"}) {
        // Built by hand because send_bytes encodes the path itself and so could not produce these
        // broken headers.
        ipc::InvokeRequest request;
        request.command = "write_file";
        request.headers["path"] = header;
        EXPECT_EQ(error_of(call(std::move(request))), "invalid argument path: expected a URI-encoded path");
    }
}

}  // namespace
}  // namespace papyra::fs_test
