/*
 * Drives DialogService the way a page does. send() hands it a request, RecordingDialogs keeps the
 * dialog request and its callback in place of showing anything, and the test then plays the user
 * by calling that callback. The reply lands in replies_ as JSON. A well-formed call is answered
 * only through the callback, a refused one already inside send(). Tests that send several calls
 * clear replies_ in between, because reply() expects exactly one.
 */
#include "services/dialog/dialog_service.hpp"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace papyra::services {
namespace {

using nlohmann::json;
using Paths = std::vector<std::filesystem::path>;

// Keeps what the service asked for and lets the test answer it later, as a
// person would.
class RecordingDialogs final : public NativeDialogs {
public:
    // Requests pile up over a whole test, so tests read the latest with back() or clear the list
    // first.
    std::vector<MessageRequest> messages;
    std::vector<FileRequest> file_requests;
    // Only the newest callback of each kind is kept: a second dialog replaces the first one's,
    // which can then no longer be answered.
    MessageDone message_done;
    FilesDone files_done;

    // Keeping done instead of calling it leaves the call open, so a test can see that no reply
    // comes early.
    void show_message(MessageRequest request, MessageDone done) override {
        messages.push_back(std::move(request));
        message_done = std::move(done);
    }
    void choose_files(FileRequest request, FilesDone done) override {
        file_requests.push_back(std::move(request));
        files_done = std::move(done);
    }
};

// What the page receives: the JSON value or "error: <text>".
json page_value(const ipc::InvokeReply& reply) {
    // Errors become text with a prefix, so one JSON comparison covers both outcomes. A reply that
    // is neither an error nor JSON is reduced to "bytes".
    if (const auto* error = std::get_if<ipc::InvokeError>(&reply)) return "error: " + error->message;
    if (const auto* value = std::get_if<json>(&reply)) return *value;
    return "bytes";
}

class DialogServiceTest : public ::testing::Test {
protected:
    void send(const std::string& command, json args) {
        ipc::InvokeRequest request;
        // The request carries the command twice, with the plugin prefix in the key and bare in the
        // command field.
        request.command_key = "plugin:dialog|" + command;
        request.command = command;
        request.args = std::move(args);
        // The callback may run long after send() has returned, when the test answers the dialog;
        // every call is recorded, so a double reply shows up.
        service_.handle(std::move(request), [this](ipc::InvokeReply reply) { replies_.push_back(page_value(reply)); });
    }

    // The one reply so far, or a note of how many there were.
    json reply() const {
        // With no reply or several, the note makes the comparison fail with the count in its
        // message, where front() on an empty vector would be undefined.
        return replies_.size() == 1 ? replies_.front() : json("replies: " + std::to_string(replies_.size()));
    }

    // The service owns the dialogs; the test keeps a view of them.
    std::unique_ptr<RecordingDialogs> owned_dialogs_ = std::make_unique<RecordingDialogs>();
    // Members are initialised in the order they are declared, so this reference has to stand
    // between the two pointers' lines: bound before the pointer is moved away below. The move
    // hands over ownership without moving the object, so the reference stays valid.
    RecordingDialogs& dialogs_ = *owned_dialogs_;
    DialogService service_{std::move(owned_dialogs_)};
    std::vector<json> replies_;
};

// In nlohmann JSON a braced list becomes an object if each element is a pair starting with a
// string, otherwise an array. The two labels therefore form an array, and the double braces around
// OkCancelCustom make an object.
const json kConfirm = {{"message", "确定删除「笔记」？\n此操作不可撤销。"},
                       {"title", "删除页面"},
                       {"kind", "warning"},
                       {"buttons", {{"OkCancelCustom", {"删除", "取消"}}}}};

TEST_F(DialogServiceTest, AConfirmationAnswersTheLabelOfTheButtonChosenOnlyOnceTheUserChose) {
    struct Case {
        MessageChoice choice;
        const char* label;
    };
    for (const Case& c : {Case{MessageChoice::Ok, "删除"}, Case{MessageChoice::Cancel, "取消"}}) {
        // Drops the reply of the previous round, or reply() would count two.
        replies_.clear();
        send("message", kConfirm);
        EXPECT_TRUE(replies_.empty()) << "answered before the user chose";
        ASSERT_TRUE(dialogs_.message_done);
        dialogs_.message_done(c.choice);
        // The page gets the label it sent for the chosen button, not a fixed word such as "Ok".
        EXPECT_EQ(reply(), c.label);
    }
    const auto& shown = dialogs_.messages.back();
    EXPECT_EQ(shown.message, "确定删除「笔记」？\n此操作不可撤销。");
    EXPECT_EQ(shown.title, "删除页面");
    EXPECT_EQ(shown.kind, MessageKind::Warning);
    // Must hold before the labels are read through the optional below.
    ASSERT_TRUE(shown.confirm);
    EXPECT_EQ(shown.confirm->ok, "删除");
    EXPECT_EQ(shown.confirm->cancel, "取消");
}

TEST_F(DialogServiceTest, AMessageWithOneButtonAnswersOkHoweverItWasClosed) {
    // Even Cancel is answered with "Ok", since a message with a single button offers no real
    // choice.
    for (const auto choice : {MessageChoice::Ok, MessageChoice::Cancel}) {
        replies_.clear();
        send("message", {{"message", "已还原 3 个页面。"}, {"title", "还原成功"}, {"kind", "info"}});
        dialogs_.message_done(choice);
        EXPECT_EQ(reply(), "Ok");
    }
    // Without a buttons argument the request carries no pair of labels.
    EXPECT_FALSE(dialogs_.messages.back().confirm);
}

TEST_F(DialogServiceTest, ReadsTheKindAndRefusesMalformedMessages) {
    struct Case {
        json args;
        std::optional<MessageKind> kind;  // absent: the call fails with `error`
        std::string error;
    };
    // The kind defaults to Info, and a null title or null buttons count as absent. Buttons must be
    // an object with exactly two texts: a plain string, one label or a number among them is
    // refused.
    const Case cases[] = {
        {{{"message", "m"}}, MessageKind::Info, ""},
        {{{"message", "m"}, {"kind", "error"}, {"title", nullptr}, {"buttons", nullptr}}, MessageKind::Error, ""},
        {{{"message", "m"}, {"kind", "warning"}}, MessageKind::Warning, ""},
        {json::object(), std::nullopt, "invalid argument message: expected the message text"},
        {{{"message", 3}}, std::nullopt, "invalid argument message: expected the message text"},
        {{{"message", "m"}, {"kind", "question"}},
         std::nullopt,
         "invalid argument kind: expected \"info\", \"warning\" or \"error\""},
        {{{"message", "m"}, {"title", false}}, std::nullopt, "invalid argument title: expected a title text"},
        {{{"message", "m"}, {"buttons", "OkCancel"}},
         std::nullopt,
         "invalid argument buttons: expected {\"OkCancelCustom\": [OK label, Cancel label]}"},
        {{{"message", "m"}, {"buttons", {{"OkCancelCustom", {"删除"}}}}},
         std::nullopt,
         "invalid argument buttons: expected {\"OkCancelCustom\": [OK label, Cancel label]}"},
        {{{"message", "m"}, {"buttons", {{"OkCancelCustom", {"删除", 2}}}}},
         std::nullopt,
         "invalid argument buttons: expected {\"OkCancelCustom\": [OK label, Cancel label]}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.dump());
        replies_.clear();
        // The dialogs are counted per case, so those of earlier cases have to go.
        dialogs_.messages.clear();
        send("message", c.args);
        // A refused call is answered at once and must not reach the dialogs, so there is no
        // request left to inspect.
        if (!c.kind) {
            EXPECT_EQ(reply(), "error: " + c.error);
            EXPECT_TRUE(dialogs_.messages.empty()) << "a malformed call showed a dialog";
            continue;
        }
        ASSERT_EQ(dialogs_.messages.size(), 1u);
        EXPECT_EQ(dialogs_.messages.front().kind, *c.kind);
    }
}

TEST_F(DialogServiceTest, OpenAnswersAPathAListOfPathsOrNull) {
    struct Case {
        const char* command;
        bool multiple;
        Paths chosen;
        json answer;
    };
    // The shape of the answer follows the multiple option, not the number of files: one file
    // chosen with multiple set is still a list. An empty choice means the user cancelled and gives
    // null in every mode, not an empty list.
    const Case cases[] = {
        {"open", false, {"/home/u/a.png"}, "/home/u/a.png"},
        {"open", false, {}, nullptr},
        {"open", true, {"/home/u/a.pdf"}, json::array({"/home/u/a.pdf"})},
        {"open", true, {"/home/u/a.pdf", "/home/u/笔记 b.md"}, json::array({"/home/u/a.pdf", "/home/u/笔记 b.md"})},
        {"open", true, {}, nullptr},
        {"save", false, {"/home/u/papyra-backup.zip"}, "/home/u/papyra-backup.zip"},
        {"save", false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + json(c.answer).dump());
        replies_.clear();
        send(c.command, {{"options", {{"multiple", c.multiple}}}});
        EXPECT_TRUE(replies_.empty());
        ASSERT_TRUE(dialogs_.files_done);
        // The answer is an empty list of paths for a cancelled dialog.
        dialogs_.files_done(c.chosen);
        EXPECT_EQ(reply(), c.answer);
    }
}

TEST_F(DialogServiceTest, ADialogThatFailsFailsTheCall) {
    send("open", json::object());
    // The callback takes an error in place of the paths, and its text must reach the page
    // unchanged.
    dialogs_.files_done(make_error("no preset dialog answer left for open"));
    EXPECT_EQ(reply(), "error: no preset dialog answer left for open");

    replies_.clear();
    send("message", kConfirm);
    dialogs_.message_done(make_error("broken"));
    EXPECT_EQ(reply(), "error: broken");
}

TEST_F(DialogServiceTest, PassesTitleFiltersAndChoicesOfTheOpenAndSaveDialogs) {
    send("open", {{"options",
                   {{"title", "选择 Markdown 文件"},
                    {"multiple", false},
                    {"directory", false},
                    {"filters", {{{"name", "Markdown / 文本"}, {"extensions", {"md", "markdown", "txt"}}}}}}}});
    // Counting first keeps front() from being called on an empty list.
    ASSERT_EQ(dialogs_.file_requests.size(), 1u);
    const auto& open = dialogs_.file_requests.front();
    EXPECT_EQ(open.mode, FileDialogMode::Open);
    EXPECT_EQ(open.title, "选择 Markdown 文件");
    ASSERT_EQ(open.filters.size(), 1u);
    EXPECT_EQ(open.filters[0].name, "Markdown / 文本");
    EXPECT_EQ(open.filters[0].extensions, (std::vector<std::string>{"md", "markdown", "txt"}));
    // False here was sent explicitly; the next call sends true, so a fixed value could not pass
    // both.
    EXPECT_FALSE(open.multiple);

    // Adding a second request may move the stored ones, so the reference open is not used from
    // here on.
    send("open", {{"options", {{"multiple", true}, {"directory", true}}}});
    EXPECT_TRUE(dialogs_.file_requests.back().multiple);
    EXPECT_TRUE(dialogs_.file_requests.back().directory);
    // Leaving out the filters is allowed and gives an empty list.
    EXPECT_TRUE(dialogs_.file_requests.back().filters.empty());

    // Choosing several, or folders, is for opening only.
    send("save", {{"options", {{"multiple", true}, {"directory", true}, {"title", "导出 Markdown"}}}});
    const auto& save = dialogs_.file_requests.back();
    EXPECT_EQ(save.mode, FileDialogMode::Save);
    EXPECT_EQ(save.title, "导出 Markdown");
    // Both options were sent as true, so false shows that saving ignores them.
    EXPECT_FALSE(save.multiple);
    EXPECT_FALSE(save.directory);
}

TEST_F(DialogServiceTest, TheDefaultPathNamesTheStartFolderAndTheSuggestedName) {
    const std::filesystem::path folder = "/";  // a folder every system has
    struct Case {
        std::string default_path;
        std::optional<std::filesystem::path> folder;
        std::optional<std::string> file_name;
    };
    // A bare name sets only the file name, "/" only the folder, and a full path both: "/报告.pdf"
    // splits into "/" and "报告.pdf". A folder that does not exist is passed on all the same, and an
    // empty text sets neither.
    const Case cases[] = {
        {"papyra-backup-20240102-0930.zip", std::nullopt, "papyra-backup-20240102-0930.zip"},
        {"a_b.md", std::nullopt, "a_b.md"},
        {folder.string(), folder, std::nullopt},
        {(folder / "报告.pdf").string(), folder, "报告.pdf"},
        {"/no/such/folder/x.md", "/no/such/folder", "x.md"},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.default_path);
        send("save", {{"options", {{"defaultPath", c.default_path}}}});
        ASSERT_FALSE(dialogs_.file_requests.empty());
        // Requests are not cleared between cases, so the latest one belongs to this case.
        const auto& request = dialogs_.file_requests.back();
        EXPECT_EQ(request.folder, c.folder);
        EXPECT_EQ(request.file_name, c.file_name);
    }
}

TEST_F(DialogServiceTest, RefusesMalformedOptionsWithoutShowingADialog) {
    // The first four give an option the wrong type. The others break the filters: an object in
    // place of the list, extensions as a single text, no name, and a number among the extensions.
    const json cases[] = {
        {{"options", "x"}},
        {{"options", {{"multiple", "yes"}}}},
        {{"options", {{"directory", 1}}}},
        {{"options", {{"defaultPath", 7}}}},
        {{"options", {{"filters", {{"name", "Images"}}}}}},
        {{"options", {{"filters", {{{"name", "Images"}, {"extensions", "png"}}}}}}},
        {{"options", {{"filters", {{{"extensions", {"png"}}}}}}}},
        {{"options", {{"filters", {{{"name", "Images"}, {"extensions", {"png", 3}}}}}}}},
    };
    for (const auto& args : cases) {
        SCOPED_TRACE(args.dump());
        replies_.clear();
        send("open", args);
        // One reply must already be there although no dialog was answered; front() below depends
        // on it.
        ASSERT_EQ(replies_.size(), 1u);
        // Only the start is compared, so the rest of the wording may differ per option.
        EXPECT_TRUE(replies_.front().get<std::string>().starts_with("error: invalid argument "));
    }
    // The list is never cleared in this test, so this covers all eight cases together.
    EXPECT_TRUE(dialogs_.file_requests.empty());
}

TEST_F(DialogServiceTest, OtherCommandsAreNotSupported) {
    // The arguments are valid for a message, so the refusal is due to the command name alone.
    send("ask", kConfirm);
    EXPECT_EQ(reply(), "error: dialog command ask not supported");
    EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
}  // namespace papyra::services
