// The system's own dialogs as the dialog service asks for them: plain
// requests in, one answer out through a completion callback, so that the
// window never waits for the user. The window shell implements it.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/result.hpp"

namespace papyra::services {

enum class MessageKind { Info, Warning, Error };

struct ConfirmLabels {
    std::string ok;
    // The answer that changes nothing: what Enter, Escape and closing the
    // dialog choose.
    std::string cancel;
};

struct MessageRequest {
    std::string message;
    std::string title;  // empty: no title
    MessageKind kind = MessageKind::Info;
    // A confirmation's two buttons; absent for a message with one OK button.
    std::optional<ConfirmLabels> confirm;
};

// Closing a confirmation without choosing counts as Cancel.
enum class MessageChoice { Ok, Cancel };

struct FileFilter {
    std::string name;
    std::vector<std::string> extensions;  // without the dot: "md"
};

enum class FileDialogMode { Open, Save };

struct FileRequest {
    FileDialogMode mode = FileDialogMode::Open;
    std::string title;  // empty: the system's default
    std::vector<FileFilter> filters;
    std::optional<std::filesystem::path> folder;  // absolute; where the dialog starts
    std::optional<std::string> file_name;         // suggested (save) or preselected (open)
    bool multiple = false;                        // open only
    bool directory = false;                       // open only: choose folders
};

class NativeDialogs {
public:
    using MessageDone = std::function<void(Result<MessageChoice>)>;
    // The chosen paths; none when the user cancelled.
    using FilesDone = std::function<void(Result<std::vector<std::filesystem::path>>)>;

    virtual ~NativeDialogs() = default;

    // Both return at once and call `done` exactly once, later, from any thread.
    virtual void show_message(MessageRequest request, MessageDone done) = 0;
    virtual void choose_files(FileRequest request, FilesDone done) = 0;
};

}  // namespace papyra::services
